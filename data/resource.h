// Resource and control ids shared by the resource script and the window code.
// Plain #defines only, so that the resource compiler can read this file too.
#pragma once

#define IDI_MAIN 101
#define IDD_SEARCH 102
#define IDR_WORDINDEX 103
#define IDR_CONTENTS 104

#define IDC_CLOSE 1001  // the close command; no control carries this id
#define IDC_TERM1 1002
#define IDC_TERM2 1003
#define IDC_TERM3 1004
#define IDC_HITS1 1005  // each hit list's id is its term field's id + 3
#define IDC_HITS2 1006
#define IDC_HITS3 1007
#define IDC_RESULTS 1008
#define IDC_DISTANCE 1009

// The lists' heights in dialog units: the window gives a list back this
// height, cut to whole lines, whenever the platform has trimmed it.
#define HITS_HEIGHT 204
#define RESULTS_HEIGHT 135

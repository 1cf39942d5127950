// Building a book from pages given as text, for the builder's tests: the
// stages from the margins on (bookindex::BuildBook), over text pages or
// over PDF pages laid out as the layout stage would give them.
#pragma once

#include <string>
#include <vector>

#include "pipeline.h"

namespace testbook {

// BuildBook, its fault as the message the program shows.
inline bool Build(const bookindex::BookInput& input, const bookindex::PageMap& map,
                  const bookindex::HeadingOptions& options, bookindex::BookOutput& out,
                  std::string& error) {
  bookindex::Fault fault;
  if (bookindex::BuildBook(input, map, options, out, fault)) return true;
  error = fault.Message();
  return false;
}

// A PDF page of 1000 points laid out: `body` split at empty lines into
// blocks stacked in the middle of the page, `head` a block at its top and
// `foot` one at its bottom where given, so that the margins stage finds
// them where a page prints them.
inline bookindex::LaidOutPage Page(const std::string& label, const std::string& body,
                                   const std::string& foot = "", const std::string& head = "") {
  bookindex::LaidOutPage p;
  p.label = label;
  p.height = 1000;
  auto block = [&p](const std::string& text, double top) {
    bookindex::TextBlock b;
    b.text = text;
    b.lines = 1;
    for (char c : text) b.lines += c == '\n' ? 1 : 0;
    b.top = top;
    b.bottom = top + 10.0 * static_cast<double>(b.lines);
    b.left = 50;
    b.right = 500;
    p.blocks.push_back(b);
  };
  if (!head.empty()) block(head, 20);
  double top = 300;
  for (size_t from = 0; from < body.size();) {
    size_t end = body.find("\n\n", from);
    if (end == std::string::npos) end = body.size();
    block(body.substr(from, end - from), top);
    top = p.blocks.back().bottom + 20;
    from = end + 2;
  }
  if (!foot.empty()) block(foot, 950);
  return p;
}

// PDF pages with these bodies and labels, and feet where given.
inline std::vector<bookindex::LaidOutPage> Pages(const std::vector<std::string>& bodies,
                                                 const std::vector<std::string>& labels,
                                                 const std::vector<std::string>& feet = {}) {
  std::vector<bookindex::LaidOutPage> pages;
  for (size_t i = 0; i < bodies.size(); i++) {
    pages.push_back(Page(labels[i], bodies[i], i < feet.size() ? feet[i] : ""));
  }
  return pages;
}

}  // namespace testbook

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pages/page_model.h"
#include "support/set_tables.h"

namespace tolvern::testing {

// Keeps every page the page model ends.
struct CollectedPages : pages::PageSink {
  std::vector<pages::Page> pages;
  void page(pages::Page&& page) override { pages.push_back(std::move(page)); }
};

// The pages the page model makes of a whole stream, with every cell kept.
inline std::vector<pages::Page> model_pages(const std::string& stream) {
  CollectedPages sink;
  pages::PageModel model(sink, {}, set_tables());
  model.feed(stream);
  model.finish();
  return std::move(sink.pages);
}

}  // namespace tolvern::testing

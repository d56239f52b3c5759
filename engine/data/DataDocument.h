#pragma once
// One data file read safely: at most kMaxBytes, UTF-8, valid JSON, every
// number finite as a double and nesting at most kMaxDepth deep. The depth is
// known before any tree is built (a scan of the brackets, and for text that
// fails a SAX pass that counts depth and names the failure), so neither
// checking nor the tree recurses without bound. Every failure is a
// DataError; nothing else leaves these functions.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/DataNode.h"

namespace eng {

class DataDocument {
public:
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static constexpr int kMaxDepth = 64;

    // `file` names the text in messages (a path, or "animator controller").
    static DataDocument parse(std::string_view text, std::string file);
    static DataDocument load(const std::filesystem::path& path);
    // As load, naming the file by `shownName` (a path relative to the content folder).
    static DataDocument load(const std::filesystem::path& path, std::string shownName);

    const std::string& file() const { return shared_->file; }
    // The top level; readers walk the tree through it.
    DataNode root() const { return DataNode(shared_, shared_->root, ""); }

private:
    explicit DataDocument(std::shared_ptr<const DataNode::Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<const DataNode::Shared> shared_;
};

}  // namespace eng

// Message box layout: measures GBK text in columns and frames it with ASCII, which every terminal and console draws
// alike.
#include "console/box_layout.h"

#include <algorithm>

#include "console/console.h"
#include "console/gbk_text.h"

namespace quorvale {
namespace {

constexpr std::string_view kOkButton = "[确定]";
constexpr std::string_view kOkCancelButtons = "[确定] [取消]";
constexpr int kFrameColumns = 6;  // "|  " before and "  |" after the content

std::string_view iconMarker(unsigned type) {
    switch (type & box::kIconMask) {
    case box::kIconError:
        return "(x) ";
    case box::kIconQuestion:
        return "(?) ";
    case box::kIconInformation:
        return "(i) ";
    default:
        return "";
    }
}

// Blanks in place of tabs and other control bytes, so every byte shown has the width it is counted with.
std::string printable(std::string_view line) {
    std::string out(line);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = ' ';
    }
    return out;
}

// Breaks a line into pieces of at most `limit` columns without splitting a character.
std::vector<std::string> wrap(std::string_view line, int limit) {
    std::vector<std::string> pieces;
    std::string piece;
    int width = 0;
    while (!line.empty()) {
        const std::size_t length = gbkCharacterLength(line);
        const int columns = static_cast<int>(length);
        if (width > 0 && width + columns > limit) {
            pieces.push_back(std::move(piece));
            piece.clear();
            width = 0;
        }
        piece.append(line.substr(0, length));
        width += columns;
        line.remove_prefix(length);
    }
    pieces.push_back(std::move(piece));
    return pieces;
}

// The first `limit` columns of a text, not splitting a character.
std::string clip(std::string_view text, int limit) {
    std::string out;
    int width = 0;
    while (!text.empty()) {
        const std::size_t length = gbkCharacterLength(text);
        if (width + static_cast<int>(length) > limit) break;
        out.append(text.substr(0, length));
        width += static_cast<int>(length);
        text.remove_prefix(length);
    }
    return out;
}

std::string padded(std::string_view content, int width) {
    return "|  " + std::string(content) + std::string(static_cast<std::size_t>(width - gbkColumns(content)), ' ') +
           "  |";
}

}  // namespace

int gbkColumns(std::string_view gbk) {
    int columns = 0;
    while (!gbk.empty()) {
        const std::size_t length = gbkCharacterLength(gbk);
        columns += static_cast<int>(length);
        gbk.remove_prefix(length);
    }
    return columns;
}

std::vector<std::string> layoutBox(std::string_view text, std::string_view caption, unsigned type, int maxColumns) {
    const std::string_view marker = iconMarker(type);
    const std::string_view buttons = (type & box::kButtonMask) == box::kOkCancel ? kOkCancelButtons : kOkButton;
    const int markerWidth = gbkColumns(marker);
    const int limit = std::max(maxColumns - kFrameColumns, gbkColumns(buttons));

    // The text lines with the marker before the first and its width of blanks before the others.
    std::vector<std::string> body;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (const std::string& piece : wrap(printable(line), std::max(limit - markerWidth, 2))) {
            body.push_back((body.empty() ? std::string(marker) : std::string(markerWidth, ' ')) + piece);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }

    const std::string title = clip(printable(caption), limit - 2);
    int width = gbkColumns(buttons);
    for (const std::string& line : body) width = std::max(width, gbkColumns(line));
    if (!title.empty()) width = std::max(width, gbkColumns(title) + 2);

    const std::size_t frameWidth = static_cast<std::size_t>(width + kFrameColumns);
    std::vector<std::string> lines;
    if (title.empty()) {
        lines.push_back("+" + std::string(frameWidth - 2, '-') + "+");
    } else {
        const std::size_t dashes = frameWidth - static_cast<std::size_t>(gbkColumns(title)) - 5;
        lines.push_back("+- " + title + " " + std::string(dashes, '-') + "+");
    }
    lines.push_back(padded("", width));
    for (const std::string& line : body) lines.push_back(padded(line, width));
    lines.push_back(padded("", width));
    const int buttonIndent = (width - gbkColumns(buttons)) / 2;
    lines.push_back(padded(std::string(static_cast<std::size_t>(buttonIndent), ' ') + std::string(buttons), width));
    lines.push_back("+" + std::string(frameWidth - 2, '-') + "+");
    return lines;
}

}  // namespace quorvale

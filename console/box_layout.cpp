// Message box layout: measures GBK text in columns and frames it with ASCII, which every terminal and console draws
// alike; drops the frame when the box would not fit.
#include "console/box_layout.h"

#include <algorithm>

#include "console/console.h"
#include "console/gbk_text.h"

namespace quorvale {
namespace {

constexpr std::string_view kOkButton = "[确定]";
constexpr std::string_view kCancelButton = "[取消]";
constexpr std::string_view kButtonGap = " ";
constexpr int kFrameColumns = 6;                    // "|  " before and "  |" after the content
constexpr int kFrameRows = 5;                       // the frame's top and bottom, two blanks, the button row
constexpr std::string_view kUnframedIndent = "  ";  // before the buttons of a box without frame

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

// The text split at its line feeds, with the marker before the first line and its width of blanks before the others.
std::vector<std::string> bodyLines(std::string_view text, std::string_view marker) {
    std::vector<std::string> body;
    const std::string indent(static_cast<std::size_t>(gbkColumns(marker)), ' ');
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        body.push_back((body.empty() ? std::string(marker) : indent) + printable(line));
        if (end == std::string_view::npos) return body;
        start = end + 1;
    }
}

std::string padded(std::string_view content, int width) {
    return "|  " + std::string(content) + std::string(static_cast<std::size_t>(width - gbkColumns(content)), ' ') +
           "  |";
}

// The button row's content, and where each button stands in it counted from `offset` bytes before it.
std::string buttonRow(bool okCancel, std::size_t offset, std::vector<BoxButtonSpan>& spans) {
    std::string row(kOkButton);
    spans = {{offset, kOkButton.size()}};
    if (okCancel) {
        row += kButtonGap;
        spans.push_back({offset + row.size(), kCancelButton.size()});
        row += kCancelButton;
    }
    return row;
}

BoxLayout framed(const std::vector<std::string>& body, const std::string& title, bool okCancel, int width) {
    BoxLayout layout;
    std::vector<std::string>& lines = layout.lines;
    const std::size_t frameWidth = static_cast<std::size_t>(width + kFrameColumns);
    if (title.empty()) {
        lines.push_back("+" + std::string(frameWidth - 2, '-') + "+");
    } else {
        const std::size_t dashes = frameWidth - static_cast<std::size_t>(gbkColumns(title)) - 5;
        lines.push_back("+- " + title + " " + std::string(dashes, '-') + "+");
    }
    lines.push_back(padded("", width));
    for (const std::string& line : body) lines.push_back(padded(line, width));
    lines.push_back(padded("", width));

    std::vector<BoxButtonSpan> spans;
    const std::string buttons = buttonRow(okCancel, 0, spans);
    const std::string indent(static_cast<std::size_t>((width - gbkColumns(buttons)) / 2), ' ');
    const std::size_t before = std::string_view("|  ").size() + indent.size();
    for (BoxButtonSpan& span : spans) span.offset += before;
    layout.buttonRow = lines.size();
    layout.buttons = spans;
    lines.push_back(padded(indent + buttons, width));
    lines.push_back("+" + std::string(frameWidth - 2, '-') + "+");
    return layout;
}

BoxLayout unframed(const std::vector<std::string>& body, const std::string& title, bool okCancel) {
    BoxLayout layout;
    if (!title.empty()) layout.lines.push_back("-- " + title + " --");
    layout.lines.insert(layout.lines.end(), body.begin(), body.end());
    layout.buttonRow = layout.lines.size();
    layout.lines.push_back(std::string(kUnframedIndent) + buttonRow(okCancel, kUnframedIndent.size(), layout.buttons));
    return layout;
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

int screenRows(std::string_view gbk, int columns) {
    columns = std::max(columns, 2);  // a Chinese character needs two columns on any row
    int rows = 1;
    int column = 0;
    while (!gbk.empty()) {
        const std::size_t length = gbkCharacterLength(gbk);
        const int width = static_cast<int>(length);
        if (column + width > columns) {
            ++rows;
            column = 0;
        }
        column += width;
        gbk.remove_prefix(length);
    }
    return rows;
}

BoxLayout layoutBox(std::string_view text, std::string_view caption, unsigned type, int maxColumns, int maxRows) {
    const bool okCancel = (type & box::kButtonMask) == box::kOkCancel;
    const std::vector<std::string> body = bodyLines(text, iconMarker(type));
    const std::string title = printable(caption);

    std::vector<BoxButtonSpan> spans;
    int width = gbkColumns(buttonRow(okCancel, 0, spans));
    for (const std::string& line : body) width = std::max(width, gbkColumns(line));
    if (!title.empty()) width = std::max(width, gbkColumns(title) + 2);

    const bool fits = width + kFrameColumns <= maxColumns && static_cast<int>(body.size()) + kFrameRows <= maxRows;
    return fits ? framed(body, title, okCancel, width) : unframed(body, title, okCancel);
}

BoxButtonSpan buttonSpan(const BoxLayout& layout, BoxButton button) {
    const std::size_t index = button == BoxButton::Cancel && layout.buttons.size() > 1 ? 1 : 0;
    return layout.buttons[index];
}

}  // namespace quorvale

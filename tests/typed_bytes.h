// Bytes typed all at once on a terminal, as the key reader and the line reader take them in tests.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/terminal/key_input.h"
#include "console/terminal/line_editor.h"

namespace quorvale::terminal::testing {

// Every byte follows at once, then nothing more comes.
class TypedBytes final : public ByteSource {
public:
    explicit TypedBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    bool first(unsigned char& byte) override { return take(byte); }
    bool following(unsigned char& byte) override { return take(byte); }
    // What is given back is always the last bytes taken.
    void giveBack(std::string_view bytes) override { at_ -= bytes.size(); }
    bool done() const { return at_ == bytes_.size(); }

private:
    bool take(unsigned char& byte) {
        if (at_ == bytes_.size()) return false;
        byte = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    std::string bytes_;
    std::size_t at_ = 0;
};

// A terminal of a fixed width whose keys were all typed ahead; what is shown is recorded.
class TypedTerminal final : public LineTerminal {
public:
    TypedTerminal(std::string bytes, int columns) : typed_(std::move(bytes)), columns_(columns) {}
    // The next wait for a key sees the terminal become this wide, told as a resize before the key comes.
    void resizeWhileWaiting(int columns) { resizeTo_ = columns; }
    Key nextKey() override {
        if (resizeTo_ != 0) {
            columns_ = std::exchange(resizeTo_, 0);
            if (redraw_) redraw_(TerminalEvent::Resized);
        }
        return readKey(typed_);
    }
    void setRedraw(EventRedraw redraw) override { redraw_ = std::move(redraw); }
    int columns() override { return columns_; }
    void show(std::string_view utf8) override { shown_ += utf8; }
    const std::string& shown() const { return shown_; }

private:
    TypedBytes typed_;
    int columns_;
    int resizeTo_ = 0;
    EventRedraw redraw_;
    std::string shown_;
};

}  // namespace quorvale::terminal::testing

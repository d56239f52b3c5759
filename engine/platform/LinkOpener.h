#pragma once
// Opening a link with the platform's link handler. Every link opened is
// recorded (openedLinks(), for tests and the headless summary); a refused
// link or one whose program did not start is not. The desktop opener
// also hands http and https links to the desktop's opener, xdg-open, by
// fork and exec with an argument vector, never through a shell; any other
// scheme (file:, javascript:, a bare word, a link with control characters)
// is refused with an error line. The opener never waits for the desktop
// program: the child is reaped by a double fork.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Returns whether the link was opened: accepted and its program started.
    bool open(std::string_view url);
    const std::vector<std::string>& openedLinks() const { return opened_; }
    void clearOpenedLinks() { opened_.clear(); }

protected:
    virtual bool launch(const std::string& url) = 0;

private:
    std::vector<std::string> opened_;
};

// Records links and does nothing else.
class RecordingLinkOpener final : public LinkOpener {
protected:
    bool launch(const std::string&) override { return true; }
};

// Records links and, for http/https, starts `program` (default "xdg-open")
// with the link as its only argument.
class DesktopLinkOpener final : public LinkOpener {
public:
    explicit DesktopLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

protected:
    bool launch(const std::string& url) override;

private:
    std::string program_;
};

// Whether `url` is an http or https link without spaces or control characters.
bool isWebLink(std::string_view url);

}  // namespace eng

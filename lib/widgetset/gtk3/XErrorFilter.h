// Which X errors follow from the loss of one of our windows to another client,
// told from resource ids, request serials and error codes alone.
#pragma once

#include <optional>
#include <unordered_map>

class TXErrorFilter {
public:
    // Window is one of our top-level X windows.
    void Made(unsigned long Window);
    // The server destroyed Window once it had processed our requests up to
    // Serial, the serial of its DestroyNotify. True while Window is one of
    // ours that has not been forgotten.
    bool Destroyed(unsigned long Window, unsigned long Serial) noexcept;
    // Every request on Window, and on what was made for it, has been
    // answered: nothing more can fail for its loss.
    void Forget(unsigned long Window) noexcept;
    // The error is one that a lost window brought: a request processed after
    // the window's destruction, on that window or on a resource that is no
    // window of ours (a pixmap, a picture, a GC made for it).
    bool Drops(unsigned long Resource, int Code, unsigned long Serial) const noexcept;

private:
    // Our windows and, for those the server has destroyed, the last request processed before.
    std::unordered_map<unsigned long, std::optional<unsigned long>> FWindows;
};

#pragma once
// Page changes call into the application (page and set notifications, menus)
// and into every control of two pages. A handler that fails must not stop a
// change half-way, so those calls run through Swallowed: whatever they raise
// is dropped and the change goes on.

template<class F>
void Swallowed(F&& call)
{
    try {
        call();
    } catch (...) {
        // Dropped on purpose: see above.
    }
}

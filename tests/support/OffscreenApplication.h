#pragma once
// The toolkit application for tests that create windows: offscreen, created
// once for the whole test program, with the message loop run on demand.
// Header-only, so every test program that links the platform layer can use
// it.
//
//     UseOffscreenApplication();           // first thing in a fixture's SetUp
//     RunFor(50);                          // runs the loop, idle handling included
//     ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }));

#include "platform/Application.h"
#include "support/ScopedPlatformHooks.h" // TMessageBoxAnswers, which window tests use with it

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <functional>

inline void UseOffscreenApplication()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize();
}

// Runs the message loop for ms milliseconds (idle handlers run whenever the
// queue is empty, as in the program).
inline void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the message loop until done() holds or timeoutMs pass; returns done().
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return done();
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

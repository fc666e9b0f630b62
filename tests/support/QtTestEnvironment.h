#pragma once
// One QApplication for a whole test program, on the offscreen platform with the
// fixed screen of the fixtures unless a platform was chosen.
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <gtest/gtest.h>

class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            const char* fixtures = std::getenv("FREL_FIXTURES");
            qputenv("QT_QPA_PLATFORM",
                    fixtures ? QByteArray("offscreen:configfile=") + fixtures + "/offscreen.json" : "offscreen");
        }
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

inline const auto* const kQtTestEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

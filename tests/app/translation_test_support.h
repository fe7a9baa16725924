#pragma once

#include "app/translations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

// The interface in `language` ("en" or "tr") for as long as it lives: Glimso's own
// translation installed over the tests' English one. Make it before the windows whose
// texts it should give.
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(const QString& language)
    {
        if (language == u"en") return;
        installed_ = translator_.load(glimso::Translations::resourcePath(language))
            && QCoreApplication::installTranslator(&translator_);
        EXPECT_TRUE(installed_) << "no translation for " << language.toStdString();
    }
    ~InterfaceLanguage()
    {
        if (installed_) QCoreApplication::removeTranslator(&translator_);
    }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

private:
    QTranslator translator_;
    bool installed_ = false;
};

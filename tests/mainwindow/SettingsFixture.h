#pragma once
// A private registry store per test (MORVEK_REGISTRY), so settings tests
// start from an empty installation and never touch the user's store.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "mainwindow/MvkSettingsKeys.h"
#include "platform/RegistryStore.h"

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    HadVariable = qEnvironmentVariableIsSet("MORVEK_REGISTRY");
    SavedVariable = qgetenv("MORVEK_REGISTRY");
    StoreFile = Dir.filePath("registry.ini");
    qputenv("MORVEK_REGISTRY", QFile::encodeName(StoreFile));
  }
  void TearDown() override {
    if (HadVariable) {
      qputenv("MORVEK_REGISTRY", SavedVariable);
    } else {
      qunsetenv("MORVEK_REGISTRY");
    }
  }

  // A registry on KEY (under HKEY_LOCAL_MACHINE) for looking at the store.
  static std::unique_ptr<mvk::TRegistry> OpenStoreKey(const QString& key, bool create = false) {
    auto reg = std::make_unique<mvk::TRegistry>(mvk::HKEY_LOCAL_MACHINE);
    if (!reg->OpenKey("\\" + key, create)) return nullptr;
    return reg;
  }

  QTemporaryDir Dir;
  QString StoreFile;
  QByteArray SavedVariable;
  bool HadVariable = false;
};

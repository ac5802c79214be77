#pragma once
// A private settings store and data folder for one run of the main window,
// so that tests never read or change the user's own: MORVEK_REGISTRY and the
// XDG folders point into a temporary folder. The store records that the
// .jwc association question was answered, as after a first start.

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

class TScriptTestEnv {
 public:
  TScriptTestEnv() {
    QFile Registry(Path(QStringLiteral("registry.ini")));
    if (Registry.open(QIODevice::WriteOnly)) {
      Registry.write("MORVEK REGISTRY 1\n"
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrevane\\MORVEK_Setings\\FileTypeSet]\n"
                     "END\n");
    }
  }

  QString Path(const QString& Name) const { return Dir.filePath(Name); }

  // For a child process.
  QProcessEnvironment Environment() const {
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("MORVEK_REGISTRY"), Path(QStringLiteral("registry.ini")));
    Env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    return Env;
  }

  // For this process, until the end of the scope.
  void Apply() {
    const QProcessEnvironment Env = Environment();
    for (const char* Name : {"MORVEK_REGISTRY", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      Saved[Count++] = {Name, qgetenv(Name), qEnvironmentVariableIsSet(Name)};
      qputenv(Name, Env.value(QString::fromLatin1(Name)).toUtf8());
    }
  }

  ~TScriptTestEnv() {
    for (int i = 0; i < Count; ++i) {
      if (Saved[i].WasSet) {
        qputenv(Saved[i].Name, Saved[i].Value);
      } else {
        qunsetenv(Saved[i].Name);
      }
    }
  }

 private:
  struct TSavedVariable {
    const char* Name = nullptr;
    QByteArray Value;
    bool WasSet = false;
  };
  QTemporaryDir Dir;
  TSavedVariable Saved[3];
  int Count = 0;
};

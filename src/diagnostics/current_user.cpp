/*
 * Looks up the account of the effective user id on the first call and serves both accessors from
 * that one cached result.
 */
#include "diagnostics/current_user.h"

#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace glimso::CurrentUser {

namespace {

struct Account {
    QString loginName;
    QString homePath;
};

Account lookUp()
{
    Account account;
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(bufferSize > 0 ? size_t(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        // The strings of the entry point into the buffer, so they are copied before it goes out of
        // scope.
        account.loginName = QString::fromLocal8Bit(found->pw_name);
        account.homePath = QString::fromLocal8Bit(found->pw_dir);
    }
    // Name and folder fall back separately: an entry with a name but no folder takes only $HOME.
    if (account.loginName.isEmpty())
        account.loginName = qEnvironmentVariable("USER");
    if (account.homePath.isEmpty())
        account.homePath = qEnvironmentVariable("HOME");
    return account;
}

const Account& account()
{
    static const Account cached = lookUp();
    return cached;
}

} // namespace

QString loginName()
{
    return account().loginName;
}

QString homePath()
{
    return account().homePath;
}

} // namespace glimso::CurrentUser

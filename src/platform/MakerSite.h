#pragma once
#include <QString>

// The maker's web site, where the outside links and the links list live.
// The build setting is the default; the environment variable
// PELLORIN_MAKER_SITE overrides it at run time (tests point it at a loopback
// server, and anyone hosting the pages elsewhere can too).
namespace MakerSite {
inline const QString DEFAULT_SITE = QStringLiteral("https://www.pellorin.example");
// Scheme and host (and port), without a trailing slash.
QString Base();
// Base() followed by the given absolute path ("/iPhoneLinks/...").
QString Url(const QString& path);
}  // namespace MakerSite

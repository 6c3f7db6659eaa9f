#include "platform/Fonts.h"
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>
#include "platform/Tracer.h"
#include <QFontDatabase>
#include <QHash>
#include <QResource>

static void InitFontResources()
{
    // The fonts live in the core library's resources, which a static library
    // only links in when initialised explicitly.
    static const bool done = [] {
        Q_INIT_RESOURCE(fonts);
        return true;
    }();
    Q_UNUSED(done);
}

const QString Fonts::QUIZ_WORD = QStringLiteral("Andika");

namespace {

struct Face
{
    const char* file;    // resource file under :/fonts/
    const char* family;  // family name, used if registration fails (installed copy)
    QFont::Weight weight;
};

struct Role
{
    const char* name;
    Face regular;
    Face bold;
};

constexpr Face LIBERATION{"LiberationSans-Regular.ttf", "Liberation Sans", QFont::Normal};
constexpr Face LIBERATION_BOLD{"LiberationSans-Bold.ttf", "Liberation Sans", QFont::Bold};
constexpr Face NARROW{"LiberationSansNarrow-Regular.ttf", "Liberation Sans Narrow", QFont::Normal};
constexpr Face NARROW_BOLD{"LiberationSansNarrow-Bold.ttf", "Liberation Sans Narrow", QFont::Bold};
constexpr Face QUICKSAND{"Quicksand-Regular.ttf", "Quicksand", QFont::Normal};
constexpr Face QUICKSAND_BOLD{"Quicksand-Bold.ttf", "Quicksand", QFont::Bold};
constexpr Face SPARTAN_BOLD{"LeagueSpartan-Bold.otf", "League Spartan", QFont::Bold};
constexpr Face SPARTAN_BLACK{"LeagueSpartan-Black.otf", "League Spartan", QFont::Black};
constexpr Face ANDIKA{"Andika-Regular.ttf", "Andika", QFont::Normal};
constexpr Face ANDIKA_BOLD{"Andika-Bold.ttf", "Andika", QFont::Bold};

// The first entry is the fallback for unknown roles. The bundled family names
// are roles too, so rich text naming them directly finds the same faces.
constexpr Role ROLES[] = {
    {"Arial", LIBERATION, LIBERATION_BOLD},
    {"Arial Narrow", NARROW, NARROW_BOLD},
    {"Arial Rounded MT Bold", QUICKSAND_BOLD, QUICKSAND_BOLD},
    {"Gill Sans Ultra Bold", SPARTAN_BOLD, SPARTAN_BLACK},
    {"Andika", ANDIKA, ANDIKA_BOLD},
    {"Liberation Sans", LIBERATION, LIBERATION_BOLD},
    {"Liberation Sans Narrow", NARROW, NARROW_BOLD},
    {"Quicksand", QUICKSAND, QUICKSAND_BOLD},
    {"League Spartan", SPARTAN_BOLD, SPARTAN_BLACK},
};

const Role* FindRole(const QString& name)
{
    for (const Role& r : ROLES)
        if (name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

struct Registry
{
    QHash<QString, QString> familyByFile;  // resource file -> registered family
    QStringList order;
};

Registry& Reg()
{
    static Registry reg;
    return reg;
}

// Registration may run on a worker (WarmUpAsync) while the UI thread asks for a face.
QRecursiveMutex& RegistryMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

// A stored (uncompressed) resource is handed over in place: the face then
// reads the program's mapped pages instead of a private copy of the file.
int AddFont(const QString& path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
    return QFontDatabase::addApplicationFont(path);
}

QString Register(const Face& face)
{
    QMutexLocker lock(&RegistryMutex());
    Registry& reg = Reg();
    const QString file = QLatin1String(face.file);
    auto it = reg.familyByFile.constFind(file);
    if (it != reg.familyByFile.constEnd())
        return *it;
    InitFontResources();
    QString family = QLatin1String(face.family);
    const int id = AddFont(QStringLiteral(":/fonts/") + file);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (!families.isEmpty())
        family = families.first();
    else
        SuperTracer::Log("Fonts: could not register " + file, 100);
    reg.familyByFile.insert(file, family);
    reg.order.append(file);
    return family;
}

// Registers both faces of a role on its first use; returns the face asked for.
const Face& Resolve(const QString& roleName, bool bold, QString* family)
{
    const Role* role = FindRole(roleName);
    if (!role)
        role = &ROLES[0];
    QMutexLocker lock(&RegistryMutex());
    Register(role->regular);
    Register(role->bold);
    const Face& face = bold ? role->bold : role->regular;
    *family = Reg().familyByFile.value(QLatin1String(face.file));
    return face;
}

}  // namespace

QFont Fonts::Font(const QString& role, qreal pixelSize, bool bold)
{
    QString family;
    const Face& face = Resolve(role, bold, &family);
    QFont font(family);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(face.weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Text is laid out in art units and drawn scaled: hinting at the small
    // layout size would distort spacing on a large screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString Fonts::Family(const QString& role, bool bold)
{
    QString family;
    Resolve(role, bold, &family);
    return family;
}

bool Fonts::IsKnownRole(const QString& role) { return FindRole(role) != nullptr; }

QStringList Fonts::RegisteredFiles()
{
    QMutexLocker lock(&RegistryMutex());
    return Reg().order;
}

QFuture<void> Fonts::WarmUpAsync(const QStringList& roles)
{
    return QtConcurrent::run([roles] {
        for (const QString& role : roles)
            Family(role);
    });
}

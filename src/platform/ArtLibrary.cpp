#include "platform/ArtLibrary.h"
#include "platform/ArtClip.h"
#include "platform/Paths.h"
#include "platform/Tracer.h"
#include <QCoreApplication>
#include <QDir>
#include <QFuture>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QSet>
#include <QThread>
#include <QFutureWatcher>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>
#include <utility>

// One SVG file: its text as given to the renderer and the UI thread's
// renderer of it, made on first need (or on a worker ahead of it, see
// ArtLibrary::PrepareRenderersAsync) and let go when no screen needs it.
struct ArtSheet
{
    QString path;
    QByteArray data;
    std::unique_ptr<QSvgRenderer> renderer;
    QFuture<QSvgRenderer*> building;  // a worker's renderer of this sheet, for the UI thread, not taken yet

    ArtSheet() = default;
    ArtSheet(const ArtSheet&) = delete;
    ArtSheet& operator=(const ArtSheet&) = delete;
    ~ArtSheet() { DropBuilding(); }

    QSvgRenderer* Renderer()
    {
        if (!renderer && building.isValid()) {
            renderer.reset(building.result());  // waits only if the worker is still parsing
            building = QFuture<QSvgRenderer*>();
        }
        if (!renderer) {
            renderer = std::make_unique<QSvgRenderer>(data);
            if (!renderer->isValid())
                SuperTracer::Log("ArtLibrary: cannot render " + path, 100);
        }
        return renderer.get();
    }

    bool HasRenderer() const { return renderer || building.isValid(); }

    void BuildRendererAhead(QThread* uiThread)
    {
        if (HasRenderer())
            return;
        building = QtConcurrent::run([text = data, uiThread] {
            auto* made = new QSvgRenderer(text);
            made->moveToThread(uiThread);
            return made;
        });
    }

    void ReleaseRenderer()
    {
        DropBuilding();
        renderer.reset();
    }

private:
    void DropBuilding()
    {
        if (building.isValid())
            delete building.result();
        building = QFuture<QSvgRenderer*>();
    }
};

struct IndexedSheet;

namespace {

struct Library
{
    QHash<QString, ArtLibrary::Factory> factories;
    std::vector<std::unique_ptr<ArtSheet>> sheets;
    QHash<QString, SvgArt*> arts;
    std::vector<std::unique_ptr<SvgArt>> artStore;
    QStringList extraFiles;
    QSet<QString> indexedFiles;
    bool indexed = false;
    bool indexingAhead = false;
    QList<QFuture<std::shared_ptr<IndexedSheet>>> ahead;  // the files being read ahead, one worker each
    int generation = 0;  // a reset drops what a worker indexed before it
};

Library& Lib()
{
    static Library lib;
    return lib;
}

// Elements that draw nothing by themselves and are never an art's part.
bool IsNonDrawing(QStringView name)
{
    static const QStringList names = {"defs", "title", "desc", "metadata", "linearGradient", "radialGradient",
                                      "style", "clipPath", "mask", "pattern", "filter", "symbol", "marker"};
    return names.contains(name.toString());
}

// Attributes of an element, with "style" declarations folded in (they win).
QHash<QString, QString> AttributesOf(const QXmlStreamAttributes& attributes)
{
    QHash<QString, QString> map;
    for (const QXmlStreamAttribute& a : attributes)
        map.insert(a.qualifiedName().toString(), a.value().toString());
    const QString style = map.value("style");
    for (const QString& decl : style.split(';', Qt::SkipEmptyParts)) {
        const int colon = decl.indexOf(':');
        if (colon > 0)
            map.insert(decl.left(colon).trimmed(), decl.mid(colon + 1).trimmed());
    }
    return map;
}

qreal Number(const QString& text, qreal fallback)
{
    QString t = text.trimmed();
    if (t.endsWith("px"))
        t.chop(2);
    bool ok = false;
    const qreal v = t.toDouble(&ok);
    return ok ? v : fallback;
}

TextFormat FieldFormat(const QHash<QString, QString>& a)
{
    TextFormat f;
    QString family = a.value("font-family").trimmed();
    family.remove('\'');
    family.remove('"');
    if (!family.isEmpty())
        f.font = family.split(',').first().trimmed();
    f.size = Number(a.value("font-size"), f.size);
    const QString weight = a.value("font-weight").trimmed();
    f.bold = weight == "bold" || weight == "bolder" || Number(weight, 400) >= 600;
    // "color" first: a rect's own fill and stroke may outline it for the artist.
    QColor color(a.value("color").trimmed());
    if (!color.isValid())
        color = QColor(a.value("fill").trimmed());
    if (color.isValid())
        f.color = color.rgb() & 0xFFFFFF;
    const QString anchor = a.value("text-anchor").trimmed();
    if (anchor == "middle")
        f.align = TextFormat::Align::Center;
    else if (anchor == "end")
        f.align = TextFormat::Align::Right;
    f.letterSpacing = Number(a.value("letter-spacing"), 0);
    return f;
}

QString Attr(const QString& name, const QString& value)
{
    return " " + name + "=\"" + value.toHtmlEscaped() + "\"";
}

}  // namespace

// One file read by the indexer: its sheet and the art items found in it,
// not yet in the library.
struct IndexedSheet
{
    QString path;
    std::unique_ptr<ArtSheet> sheet;  // null when the file could not be read
    std::vector<std::unique_ptr<SvgArt>> arts;
};

// Reads one file: finds the art items, their frames, fields and parts, and
// prepares the text given to the renderer (parts get ids so they can be drawn
// one by one; field rects lose their paint so they are never drawn). Touches
// nothing shared, so a worker thread may read files ahead of their first use.
struct ArtIndexer
{
    static IndexedSheet Parse(const QString& path)
    {
        IndexedSheet result;
        result.path = path;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            SuperTracer::Log("ArtLibrary: cannot read " + path, 100);
            return result;
        }
        QString text = QString::fromUtf8(file.readAll());
        auto sheet = std::make_unique<ArtSheet>();
        sheet->path = path;

        struct Patch
        {
            qsizetype from;
            qsizetype length;
            QString with;
        };
        QList<Patch> patches;
        std::vector<std::unique_ptr<SvgArt>> found;
        SvgArt* art = nullptr;
        int depth = 0;
        int artDepth = -1;
        int skipDepth = -1;  // inside definitions or a duplicate art: no art here
        int autoId = 0;

        QXmlStreamReader reader(text);
        reader.setNamespaceProcessing(false);
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                const QStringView name = reader.qualifiedName();
                const QHash<QString, QString> attrs = AttributesOf(reader.attributes());
                const QString id = attrs.value("id");
                // The start tag's text: the reader stands just after it, and
                // '<' cannot occur inside it.
                const qsizetype tokenEnd = reader.characterOffset();
                const qsizetype tokenStart = qMax<qsizetype>(0, text.lastIndexOf(QLatin1Char('<'), tokenEnd - 1));
                const QString tag = text.mid(tokenStart, tokenEnd - tokenStart);
                const bool tagOk = tag.startsWith(QLatin1Char('<') + name.toString());
                if (skipDepth < 0 && (name == u"defs" || name == u"symbol")) {
                    skipDepth = depth;
                } else if (skipDepth >= 0) {
                    // inside definitions: no art
                } else if (!art) {
                    if (name == u"g" && !id.isEmpty() && !id.contains('.')) {
                        const bool twice = std::any_of(found.cbegin(), found.cend(),
                                                       [&](const auto& a) { return a->m_name == id; });
                        if (twice) {
                            SuperTracer::Log("ArtLibrary: art " + id + " defined twice; the one in " + path + " is ignored", 100);
                            skipDepth = depth;  // skip the whole copy
                        } else {
                            found.push_back(std::make_unique<SvgArt>());
                            art = found.back().get();
                            art->m_name = id;
                            art->m_sheet = sheet.get();
                            artDepth = depth;
                        }
                    }
                } else {
                    const QString prefix = art->m_name + '.';
                    const bool direct = depth == artDepth + 1;
                    if (name == u"rect" && id.startsWith(prefix) && tagOk) {
                        ArtField field;
                        field.name = id.mid(prefix.size());
                        field.elementId = id;
                        field.format = FieldFormat(attrs);
                        field.wrap = attrs.value("data-wrap") == "1" || attrs.value("data-wrap") == "true";
                        field.text = attrs.value("data-text");
                        art->m_fields.append(field);
                        QString with = "<rect" + Attr("id", id);
                        for (const char* g : {"x", "y", "width", "height", "rx", "transform"})
                            if (attrs.contains(g))
                                with += Attr(g, attrs.value(g));
                        with += " fill=\"none\" stroke=\"none\"";
                        with += tag.endsWith("/>") ? "/>" : ">";
                        patches.append({tokenStart, tag.size(), with});
                    } else if (id == prefix + "origin") {
                        art->m_originId = id;
                        if (tagOk)
                            patches.append({tokenStart + 1 + name.size(), 0, " display=\"none\""});
                    } else if (direct && !IsNonDrawing(name)) {
                        QString partId = id;
                        if (partId.isEmpty()) {
                            partId = QString("__art%1_%2").arg(art->m_name).arg(++autoId);
                            if (tagOk)
                                patches.append({tokenStart + 1 + name.size(), 0, Attr("id", partId)});
                        }
                        int frame = -1;
                        if (name == u"g" && id.startsWith(prefix)) {
                            frame = int(art->m_frameIds.size());
                            art->m_frameIds.append(id);
                            art->m_frameLabels.append(id.mid(prefix.size()).replace('_', ' '));
                        }
                        art->m_parts.append({partId, frame, QRectF()});
                    }
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (depth == artDepth) {
                    art = nullptr;
                    artDepth = -1;
                }
                if (depth == skipDepth)
                    skipDepth = -1;
                --depth;
            }
        }
        if (reader.hasError()) {
            SuperTracer::Log("ArtLibrary: " + path + ": " + reader.errorString(), 100);
            return result;
        }
        for (auto it = patches.crbegin(); it != patches.crend(); ++it)
            text.replace(it->from, it->length, it->with);
        sheet->data = text.toUtf8();
        sheet->data.squeeze();  // the conversion reserves room for three bytes a character; the text stays
        result.sheet = std::move(sheet);
        result.arts = std::move(found);
        return result;
    }

    // Parses the file and measures every art in it with a renderer that goes
    // when done: the UI thread makes its own when it first draws from the
    // sheet, so a sheet read ahead holds no parsed document until then.
    static IndexedSheet ParseAndMeasure(const QString& path)
    {
        IndexedSheet result = Parse(path);
        if (!result.sheet)
            return result;
        for (const auto& art : result.arts)
            art->EnsureGeometry();
        result.sheet->ReleaseRenderer();
        return result;
    }

    // Puts a parsed file into the library; an art name that another file
    // defined first keeps that definition.
    static void Merge(IndexedSheet indexed)
    {
        Library& lib = Lib();
        lib.indexedFiles.insert(indexed.path);
        if (!indexed.sheet)
            return;
        for (auto& a : indexed.arts) {
            if (lib.arts.contains(a->m_name)) {
                SuperTracer::Log("ArtLibrary: art " + a->m_name + " defined twice; the one in " + indexed.path +
                                     " is ignored", 100);
                continue;
            }
            lib.arts.insert(a->m_name, a.get());
            lib.artStore.push_back(std::move(a));
        }
        lib.sheets.push_back(std::move(indexed.sheet));
    }
};

namespace {
// The art files in indexing order: the packaged ones by name, then the added ones.
QStringList ArtFilePaths()
{
    const QDir dir(Paths::PackagedFile("art"));
    QStringList paths;
    for (const QString& name : dir.entryList({"*.svg"}, QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths + Lib().extraFiles;
}

void IndexOnce(const QString& path)
{
    Library& lib = Lib();
    if (lib.indexedFiles.contains(path))
        return;
    ArtIndexer::Merge(ArtIndexer::Parse(path));
}

// Puts what the worker read ahead into the library, waiting for it if it is
// not done: art asked for meanwhile takes the worker's files rather than
// reading them a second time.
void TakeIndexedAhead()
{
    Library& lib = Lib();
    if (!lib.indexingAhead)
        return;
    lib.indexingAhead = false;
    const QList<QFuture<std::shared_ptr<IndexedSheet>>> files = std::exchange(lib.ahead, {});
    // In file order, so that the first definition of a name wins as on the
    // spot; a file that a screen needed before the workers began was indexed there.
    for (QFuture<std::shared_ptr<IndexedSheet>> file : files) {
        const std::shared_ptr<IndexedSheet> sheet = file.result();
        if (!lib.indexedFiles.contains(sheet->path))
            ArtIndexer::Merge(std::move(*sheet));
    }
    const QStringList all = ArtFilePaths();
    lib.indexed = std::all_of(all.cbegin(), all.cend(), [&](const QString& path) { return lib.indexedFiles.contains(path); });
}

void EnsureIndexed()
{
    TakeIndexedAhead();
    Library& lib = Lib();
    if (lib.indexed)
        return;
    lib.indexed = true;
    for (const QString& path : ArtFilePaths())
        IndexOnce(path);
}

// Indexes just the files that name the art, so that a first screen parses
// its own sheets and not every sheet of the app; everything else is indexed
// on the first question that needs it all.
void EnsureIndexedFor(const QString& name)
{
    Library& lib = Lib();
    if (lib.indexed || lib.arts.contains(name))
        return;
    TakeIndexedAhead();
    if (lib.indexed || lib.arts.contains(name))
        return;
    const QByteArray mark = "id=\"" + name.toUtf8() + '"';
    for (const QString& path : ArtFilePaths()) {
        if (lib.indexedFiles.contains(path))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(mark)) {
            IndexOnce(path);
            if (lib.arts.contains(name))
                return;
        }
    }
    EnsureIndexed();  // not drawn art after all: the full index decides
}
}  // namespace

QString SvgArt::File() const { return m_sheet ? m_sheet->path : QString(); }

int SvgArt::FrameIndex(const QString& label) const
{
    const QString id = m_name + '.' + QString(label).replace(' ', '_');
    return int(m_frameIds.indexOf(id));
}

QStringList SvgArt::FieldNames() const
{
    QStringList names;
    for (const ArtField& f : m_fields)
        names.append(f.name);
    return names;
}

const ArtField* SvgArt::Field(const QString& name) const
{
    EnsureGeometry();
    for (const ArtField& f : m_fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

QRectF SvgArt::Bounds(int frame) const
{
    EnsureGeometry();
    QRectF bounds;
    for (const Part& p : m_parts)
        if (p.frame < 0 || p.frame == frame)
            bounds |= p.bounds;
    return bounds;
}

QRectF SvgArt::AllBounds() const
{
    EnsureGeometry();
    QRectF bounds;
    for (const Part& p : m_parts)
        bounds |= p.bounds;
    return bounds;
}

void SvgArt::EnsureGeometry() const
{
    if (m_measured)
        return;
    m_measured = true;
    QSvgRenderer* r = m_sheet->Renderer();
    if (!r || !r->isValid() || m_parts.isEmpty())
        return;
    // Parts are the item's direct children, so their bounds are in the item's
    // own coordinates; anything nested is mapped there through the root.
    const QTransform rootToArt = r->transformForElement(m_parts.first().id).inverted();
    auto inArt = [&](const QString& id) {
        return (r->transformForElement(id) * rootToArt).mapRect(r->boundsOnElement(id));
    };
    QRectF all;
    for (Part& p : m_parts) {
        p.bounds = r->boundsOnElement(p.id);
        all |= p.bounds;
    }
    const QPointF origin = m_originId.isEmpty() ? all.center() : inArt(m_originId).center();
    for (Part& p : m_parts)
        p.bounds.translate(-origin);
    for (ArtField& f : m_fields)
        f.rect = inArt(f.elementId).translated(-origin);
}

void SvgArt::Render(QPainter* painter, int frame) const
{
    EnsureGeometry();
    Render(painter, frame, m_sheet->Renderer());
}

QByteArray SvgArt::SheetData() const { return m_sheet->data; }

void SvgArt::Render(QPainter* painter, int frame, QSvgRenderer* r) const
{
    EnsureGeometry();
    if (!r || !r->isValid())
        return;
    for (const Part& p : m_parts)
        if ((p.frame < 0 || p.frame == frame) && !p.bounds.isEmpty())
            r->render(painter, p.id, p.bounds);
}

void ArtLibrary::Register(const QString& name, Factory factory) { Lib().factories.insert(name, std::move(factory)); }

Node* ArtLibrary::Create(const QString& name)
{
    Library& lib = Lib();
    auto f = lib.factories.constFind(name);
    if (f != lib.factories.constEnd())
        return (*f)();
    if (FindSvgArt(name))
        return new ArtClip(name);
    SuperTracer::Log("ArtLibrary: unknown art " + name, 100);
    return nullptr;
}

bool ArtLibrary::Has(const QString& name) { return Lib().factories.contains(name) || FindSvgArt(name); }

QStringList ArtLibrary::Names()
{
    EnsureIndexed();
    Library& lib = Lib();
    QStringList names = lib.factories.keys();
    for (auto it = lib.arts.cbegin(); it != lib.arts.cend(); ++it)
        if (!lib.factories.contains(it.key()))
            names.append(it.key());
    names.sort();
    return names;
}

const SvgArt* ArtLibrary::FindSvgArt(const QString& name)
{
    EnsureIndexedFor(name);
    return Lib().arts.value(name, nullptr);
}

void ArtLibrary::AddArtFile(const QString& path)
{
    Library& lib = Lib();
    if (lib.extraFiles.contains(path))
        return;
    lib.extraFiles.append(path);
    if (lib.indexed)
        IndexOnce(path);
}

void ArtLibrary::IndexAheadAsync(std::function<void()> then)
{
    Library& lib = Lib();
    if (lib.indexingAhead)
        return;
    // `then` always runs later, never inside this call.
    auto later = [](std::function<void()> f) {
        if (f)
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
    };
    if (lib.indexed) {
        later(std::move(then));
        return;
    }
    QStringList paths;
    for (const QString& path : ArtFilePaths())
        if (!lib.indexedFiles.contains(path))
            paths.append(path);
    if (paths.isEmpty()) {
        lib.indexed = true;
        later(std::move(then));
        return;
    }
    lib.indexingAhead = true;
    const int generation = lib.generation;
    // One worker a file: the largest sets how long it takes.
    auto remaining = std::make_shared<int>(int(paths.size()));
    for (const QString& path : paths) {
        QFuture<std::shared_ptr<IndexedSheet>> file =
            QtConcurrent::run([path] { return std::make_shared<IndexedSheet>(ArtIndexer::ParseAndMeasure(path)); });
        lib.ahead.append(file);
        // Taken on the UI thread when all are done, unless art was asked for
        // before and took them then.
        auto* watcher = new QFutureWatcher<std::shared_ptr<IndexedSheet>>(QCoreApplication::instance());
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, remaining, generation, then] {
            watcher->deleteLater();
            if (--*remaining > 0 || generation != Lib().generation)
                return;
            TakeIndexedAhead();
            if (then)
                then();
        });
        watcher->setFuture(file);
    }
}

bool ArtLibrary::IsIndexingAhead() { return Lib().indexingAhead; }

void ArtLibrary::ReleaseRenderers()
{
    for (const auto& sheet : Lib().sheets)
        sheet->ReleaseRenderer();
}

void ArtLibrary::PrepareRenderersAsync(const QStringList& names)
{
    QThread* uiThread = QThread::currentThread();
    for (const QString& name : names)
        if (const SvgArt* art = FindSvgArt(name))
            art->m_sheet->BuildRendererAhead(uiThread);
}

int ArtLibrary::RendererCount()
{
    int count = 0;
    for (const auto& sheet : Lib().sheets)
        count += sheet->HasRenderer() ? 1 : 0;
    return count;
}

void ArtLibrary::ResetForTests()
{
    ArtClip::ClearCache();
    Library& lib = Lib();
    ++lib.generation;
    for (QFuture<std::shared_ptr<IndexedSheet>>& file : lib.ahead)
        file.waitForFinished();  // its sheet goes with it
    lib.ahead.clear();
    lib.indexingAhead = false;
    lib.factories.clear();
    lib.arts.clear();
    lib.artStore.clear();
    lib.sheets.clear();
    lib.extraFiles.clear();
    lib.indexedFiles.clear();
    lib.indexed = false;
}

QStringList ArtLibrary::ArtFiles()
{
    EnsureIndexed();
    QStringList files;
    for (const auto& s : Lib().sheets)
        files.append(s->path);
    return files;
}

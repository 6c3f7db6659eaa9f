// Screenshot scenarios of the rating prompt: the first question, connecting
// with its dots, waiting for the user's word, the message after a failed
// connection, and the home screen after a counted rating. The links list is
// served from loopback and the browser is never launched.
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "rating/RatingDialog.h"
#include "ui/AppDataStore.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
const QByteArray LINKS_LIST = "apple=apps.example/app/pellorin&amazon=amazon.example/dp/1&"
                              "google=play.example/store/apps/details?id%3Dcom.pellorin.app[and]hl%3Den";

// The prompt over a home screen of an app used enough to be rated.
RatingDialog* OpenPrompt(QuizApp& app)
{
    Browser::SetTestHook([](const QUrl&) {});
    for (int i = 0; i < 3; ++i)
        app.DataStore().CountGameStart();
    app.Navigation().ShowOpeningScreen();
    app.Navigation().ShowRateAppDialog(nullptr);
    for (QGraphicsItem* child : app.childItems())
        if (auto* dialog = qobject_cast<RatingDialog*>(child->toGraphicsObject()))
            return dialog;
    return nullptr;
}

// A loopback site: answers every request with `body` (or holds it unanswered
// when `answer` is false). It lives as long as the app.
QString LoopbackSite(QuizApp& app, bool answer, const QByteArray& body = LINKS_LIST)
{
    auto* server = new QTcpServer(&app);
    server->listen(QHostAddress::LocalHost);
    QObject::connect(server, &QTcpServer::newConnection, server, [server, answer, body] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            if (!answer)
                continue;  // kept open, never answered
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        }
    });
    return QStringLiteral("http://127.0.0.1:%1").arg(server->serverPort());
}

// A site where nothing listens.
QString DeadSite()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

template <typename Done>
void WaitFor(Done done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void RateNowAgainst(RatingDialog* dialog, const QString& site)
{
    qputenv("PELLORIN_MAKER_SITE", site.toUtf8());
    dialog->OnRateNow();
    qunsetenv("PELLORIN_MAKER_SITE");
}

RatingDialog* PromptWaitingForUser(QuizApp& app)
{
    RatingDialog* dialog = OpenPrompt(app);
    if (!dialog)
        return nullptr;
    RateNowAgainst(dialog, LoopbackSite(app, true));
    WaitFor([dialog] { return dialog->StateName() != RatingDialog::GETTING_URL; });
    return dialog;
}
}  // namespace

PELLORIN_SHOT("rating_first_question")
{
    OpenPrompt(app);
}

// The shot's 5 s of animation time give five dots; the time-out is 10 s away.
PELLORIN_SHOT("rating_connecting")
{
    if (RatingDialog* dialog = OpenPrompt(app))
        RateNowAgainst(dialog, LoopbackSite(app, false));
}

// The page opened; the shot's 5 s pass the 2 s delay and the second pair shows.
PELLORIN_SHOT("rating_waiting_for_user")
{
    PromptWaitingForUser(app);
}

PELLORIN_SHOT("rating_no_connection")
{
    if (RatingDialog* dialog = OpenPrompt(app)) {
        QPointer<RatingDialog> watched(dialog);
        RateNowAgainst(dialog, DeadSite());
        WaitFor([watched] { return !watched || watched->IsClosed(); });
    }
}

// "Yes, I rated this App!" well after the page opened: the prompt is gone and
// the rating is noted, so the home screen offers no rate button any more.
PELLORIN_SHOT("rating_thanks")
{
    RatingDialog* dialog = PromptWaitingForUser(app);
    if (!dialog)
        return;
    // The second pair shows 2 s after the page opened; the "yes" comes a
    // second later on animation time, told as 25 s on the app's clock.
    Timer::SingleShot(3000, &app, [&app, watched = QPointer<RatingDialog>(dialog)] {
        if (!watched)
            return;
        const qint64 base = Clock::NowMs() + 25000;
        QElapsedTimer since;
        since.start();
        Clock::SetMonotonicSource([base, since] { return base + since.elapsed(); });
        watched->OnRatedYes();
        Clock::SetMonotonicSource({});
        // The next home screen follows its rule and offers no rate button.
        app.Navigation().ShowOpeningScreen();
    });
}

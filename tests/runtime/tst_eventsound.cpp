#include "runtime/eventsound.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A sound server that takes connections and never answers them, as one that is stopped
// does: the kernel queues the connection, and the client waits for a reply that never
// comes. The connections stay open to the process's end, so that a player still waiting on
// one is not woken while the process ends.
class HungSoundServer
{
public:
    explicit HungSoundServer(QByteArray path)
        : m_path(std::move(path))
        , m_listening(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::ranges::copy(m_path, address.sun_path);
        if (bind(m_listening, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || listen(m_listening, 8) != 0)
            qFatal("no socket for the sound server at %s", m_path.constData());
    }

    // How many clients have connected and sent their first request.
    int clientsWaiting()
    {
        for (int client = accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
             client >= 0;
             client = accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK))
            m_clients.push_back({ client, false, false });
        int waiting = 0;
        for (Client &client : m_clients) {
            char request[4096];
            for (ssize_t read = 1; read > 0;) {
                read = recv(client.socket, request, sizeof request, 0);
                client.heard = client.heard || read > 0;
                client.gaveUp = client.gaveUp || read == 0;
            }
            waiting += client.heard && !client.gaveUp ? 1 : 0;
        }
        return waiting;
    }

    bool anyGaveUp()
    {
        clientsWaiting();
        return std::ranges::any_of(m_clients, [](const Client &client) { return client.gaveUp; });
    }

    // Ends a client's connection, as a server that goes away does.
    void dropClients()
    {
        for (const Client &client : m_clients)
            shutdown(client.socket, SHUT_RDWR);
    }

private:
    struct Client
    {
        int socket;
        bool heard;
        bool gaveUp;
    };

    QByteArray m_path;
    int m_listening;
    std::vector<Client> m_clients;
};

} // namespace

// Every sound here goes to one hung server, set before any player reads where it is.
class TestEventSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsWithoutWaitingForAHungSoundServer();
    void endsWhileItsSoundWaitsOnAHungSoundServer();

private:
    QTemporaryDir m_folder;
    QByteArray m_serverPath = m_folder.filePath(QStringLiteral("native")).toLocal8Bit();
    HungSoundServer m_server { m_serverPath };
};

void TestEventSound::initTestCase()
{
    QVERIFY(m_folder.isValid());
    qputenv("PULSE_SERVER", "unix:" + m_serverPath);
}

// The player asks the hung server while the window's thread goes on: play() returns, and
// plays again, before the client gives up on the server. Where the server drops it, the
// sound that waited meanwhile tries the server again, and so does a later one.
void TestEventSound::playsWithoutWaitingForAHungSoundServer()
{
    EventSound sound(QStringLiteral("Trefomat"), QStringLiteral("org.example.Trefomat"));
    sound.play();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.clientsWaiting(), 1, 20000);
    for (int i = 0; i < 5; ++i)
        sound.play();
    QVERIFY2(!m_server.anyGaveUp(), "play() returned only once the client gave up");

    m_server.dropClients();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.clientsWaiting(), 1, 20000);
    m_server.dropClients();
    sound.play();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.clientsWaiting(), 1, 20000);
}

// The game's end does not wait for a sound server that does not answer.
void TestEventSound::endsWhileItsSoundWaitsOnAHungSoundServer()
{
    const int waiting = m_server.clientsWaiting();
    {
        EventSound sound(QStringLiteral("Trefomat"), QStringLiteral("org.example.Trefomat"));
        sound.play();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.clientsWaiting(), waiting + 1, 20000);
    }
    QCOMPARE(m_server.clientsWaiting(), waiting + 1);
}

QTEST_GUILESS_MAIN(TestEventSound)
#include "tst_eventsound.moc"

#include "platform/atspi/atspi_connection.h"

#include "platform/atspi/atspi_reader.h"
#include "platform/atspi/glib_worker.h"

#include <mutex>

namespace glimso {

namespace {
// libatspi allows one user at a time. A worker that outlived its connection (stuck in a
// call) keeps it until it ends; the next worker waits for it.
std::mutex libatspiOwner;
} // namespace

// Touched on the worker thread only.
struct AtspiConnection::Holder {
    std::unique_lock<std::mutex> owner;
    std::unique_ptr<AtspiReader> reader;
};

std::shared_ptr<AtspiConnection> AtspiConnection::shared()
{
    static std::mutex mutex;
    static std::weak_ptr<AtspiConnection> current;
    std::lock_guard lock(mutex);
    auto connection = current.lock();
    if (!connection) {
        connection = std::shared_ptr<AtspiConnection>(new AtspiConnection);
        current = connection;
    }
    return connection;
}

AtspiConnection::AtspiConnection()
    : m_holder(std::make_shared<Holder>())
{
    GlibWorker::Hooks hooks;
    hooks.started = [holder = m_holder](GMainContext* context) {
        holder->owner = std::unique_lock(libatspiOwner);
        holder->reader = AtspiReader::connect(context);
    };
    hooks.settled = [holder = m_holder] {
        if (holder->reader)
            holder->reader->settle();
    };
    hooks.finishing = [holder = m_holder] {
        holder->reader.reset();
        holder->owner.unlock();
    };
    m_worker = std::make_unique<GlibWorker>("glimso-a11y", std::move(hooks));
}

AtspiConnection::~AtspiConnection() = default;

bool AtspiConnection::post(std::function<void(AtspiReader*)> job)
{
    return m_worker->post([holder = m_holder, job = std::move(job)] { job(holder->reader.get()); });
}

} // namespace glimso

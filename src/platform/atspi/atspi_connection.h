#pragma once

#include <functional>
#include <memory>

namespace glimso {

class AtspiReader;
class GlibWorker;

// The process's one accessibility worker thread, which carries all AT-SPI traffic, with
// the reader that lives on it. Shared by every accessibility service of the process and
// stopped when the last one goes.
class AtspiConnection {
public:
    static std::shared_ptr<AtspiConnection> shared();
    ~AtspiConnection();

    // Runs a job on the worker thread. The job gets the reader, or nullptr when the
    // desktop has no accessibility bus. False when the job could not be queued.
    bool post(std::function<void(AtspiReader*)> job);

private:
    AtspiConnection();

    struct Holder;
    std::shared_ptr<Holder> m_holder;
    std::unique_ptr<GlibWorker> m_worker;
};

} // namespace glimso

/*
 * Turns the keychain library's asynchronous jobs into blocking calls. Read, Write and Remove each
 * check Usable(), build a job for the service and let Run() wait for it in a local event loop,
 * then translate the outcome. A time-out sets the process-wide g_stalled, which makes later calls
 * on any store object fail at once. Write also leaves a reason in `writeFailure_`, which a later
 * success does not clear, so it is to be read only after a false.
 */
#include "client/keyring/keychain_secret_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>

#include <qt6keychain/keychain.h>

namespace silta {
namespace {

// Set once a job did not finish in time: the library's queue is blocked behind it.
std::atomic<bool> g_stalled{false};

bool Usable() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && !g_stalled;
}

// `error` has a meaning only when `finished` is true; callers test that first.
struct Outcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
    QString errorText;
};

// Runs the job, waiting at most `timeout`. Once started the job owns itself: it deletes
// itself when it finishes, however late.
Outcome Run(std::unique_ptr<QKeychain::Job> owned, const QString& key,
            std::chrono::milliseconds timeout) {
    QKeychain::Job* job = owned.get();
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    Outcome outcome;
    QEventLoop loop;
    // Both connections end with `loop`: a job that finishes after the time-out finds no
    // receiver and only deletes itself.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&outcome, &loop](QKeychain::Job* done) {
        // Everything needed is copied out now, because the job deletes itself after this signal.
        outcome.finished = true;
        outcome.error = done->error();
        outcome.errorText = done->errorString();
        if (const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    // Ownership is given up before the start, since the job may finish and delete itself from then
    // on; the unique_ptr would otherwise delete it a second time.
    owned.release()->start();
    // A job may finish inside start(). Its quit() then came before exec() and would not count, so
    // entering the loop would wait out the whole time-out.
    if (!outcome.finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!outcome.finished) g_stalled = true;
    return outcome;
}

// Widens byte by byte, which is right for ASCII only; here it gets digits.
std::u16string ToU16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

QString KeyOf(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(std::u16string service, std::chrono::milliseconds timeout)
    : service_(std::move(service)), timeout_(timeout) {}

SecretRead KeychainSecretStore::Read(std::string_view name) {
    if (!Usable()) return {SecretStatus::Unavailable, {}};
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(QString::fromStdU16String(service_));
    Outcome outcome = Run(std::move(job), KeyOf(name), timeout_);
    if (!outcome.finished) return {SecretStatus::Unavailable, {}};
    // A missing entry is told apart from a keyring that cannot answer, so the caller can treat
    // "never stored" differently from "unknown".
    switch (outcome.error) {
    case QKeychain::NoError:
        return {SecretStatus::Ok, outcome.text.toStdU16String()};
    case QKeychain::EntryNotFound:
        return {SecretStatus::NotFound, {}};
    default:
        return {SecretStatus::Unavailable, {}};
    }
}

// The text is checked before the keyring is tried. An unpaired surrogate, for example, has no
// UTF-8 form and would come back as another character.
bool KeychainSecretStore::Write(std::string_view name, std::u16string_view secret) {
    const QString text = QString::fromStdU16String(std::u16string(secret));
    // The keyring keeps UTF-8 text: a secret that would not come back whole is refused.
    if (QString::fromUtf8(text.toUtf8()) != text) {
        writeFailure_ = u"it holds characters the keyring cannot keep";
        return false;
    }
    if (!Usable()) {
        writeFailure_ = g_stalled ? u"the keyring did not answer earlier in this run"
                                  : u"the keyring is reached only from the client's main thread";
        return false;
    }
    auto job = std::make_unique<QKeychain::WritePasswordJob>(QString::fromStdU16String(service_));
    job->setTextData(text);
    const Outcome outcome = Run(std::move(job), KeyOf(name), timeout_);
    if (!outcome.finished) {
        // Whole seconds, rounded down: 10000 ms reads as "10 seconds".
        writeFailure_ = u"the keyring did not answer within " + ToU16(std::to_string(timeout_.count() / 1000)) +
                        u" seconds";
        return false;
    }
    if (outcome.error == QKeychain::NoError) return true;
    const bool refused = outcome.error == QKeychain::AccessDenied || outcome.error == QKeychain::AccessDeniedByUser;
    writeFailure_ = outcome.error == QKeychain::NoBackendAvailable ? u"no keyring is running"
                    : refused                                    ? u"the keyring refused it"
                                                                 : u"the keyring answered an error";
    if (!outcome.errorText.isEmpty()) writeFailure_ += u" (" + outcome.errorText.toStdU16String() + u")";
    return false;
}

bool KeychainSecretStore::Remove(std::string_view name) {
    if (!Usable()) return false;
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(QString::fromStdU16String(service_));
    const Outcome outcome = Run(std::move(job), KeyOf(name), timeout_);
    // An entry that was not there counts as removed, so removing twice succeeds both times.
    return outcome.finished &&
           (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}

}  // namespace silta

/*
 * Runs HTTP downloads and text requests one after another on a background thread and reports the
 * outcome on the main thread. getFile and requestSrvMsg check their arguments and queue a Job that
 * holds copies of what it needs. The worker thread passes it to download or request; both go
 * through perform, where curl calls back into onProgress and one of the two write functions. A
 * Transfer stays on the worker thread, and results leave it only as closures given to post, which
 * look up the client and its delegate when they run.
 */
#include "core/TzHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "core/TzFile.h"
#include "core/TzJobThread.h"
#include "core/TzSha256.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

namespace TzEngine {

namespace {

// A reply is held whole in memory, so its size is capped: exactly 16,777,216 bytes still pass, and
// the chunk that would exceed that ends the transfer.
constexpr size_t kMaxReplyBytes = 16u << 20;
constexpr auto kProgressPeriod = std::chrono::milliseconds(100);
constexpr auto kSpeedPeriod = std::chrono::seconds(1);

using SteadyClock = std::chrono::steady_clock;

// curl counts in 64 bits while the events carry int: 3,000,000,000 becomes 2,147,483,647, and a
// negative value becomes 0.
int clampToInt(curl_off_t value) {
    if (value < 0) return 0;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Each client has its own worker thread, so two first jobs may arrive here together; call_once
// makes the second wait until the global set-up is done.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The main-thread side of the worker's posts: the client it belongs to, cleared when the
// client dies, so a closure still in the queue after that delivers nothing. Read and
// written on the main thread only.
struct ClientLink {
    TzHttpClient* client = nullptr;
};

// The constructor, destructor, push and busy run on the main thread; the jobs, the curl callbacks
// and post run on the worker thread.
struct TzHttpClient::Worker {
    struct Job {
        bool isFile = false;
        std::string url;
        std::string savePath;
        Limits limits;
        std::string sha256;  // expected digest of a file, lowercase; "" = not checked
    };

    // One transfer's state, owned by the worker thread.
    struct Transfer {
        Worker* worker = nullptr;
        const Job* job = nullptr;
        FILE* out = nullptr;
        bool writeFailed = false;
        std::string reply;
        bool replyTooLong = false;
        SteadyClock::time_point lastProgress;
        SteadyClock::time_point lastSpeed;
        curl_off_t speedBytes = 0;
        // No real count is -1, so the first callback counts as a change even at 0 of 0, and an
        // empty file still gets its final progress event.
        int postedTotal = -1;
        int postedCurrent = -1;
        curl_off_t received = 0;
        TzSha256 digest;  // of the body written, when the job names one
    };

    explicit Worker(TzHttpClient* owner) : link(std::make_shared<ClientLink>()) {
        link->client = owner;
    }

    // An aborted download still posts its error, which then finds no client and is dropped. The
    // flag is read only in onProgress, so a download whose transfer has already ended finishes its
    // rename before the join returns.
    ~Worker() {
        link->client = nullptr;
        abort = true;  // the running transfer gives up; `jobs` then joins the thread
    }

    void push(Job job) {
        // The closure owns the job, so the Transfer's pointer to it holds for the whole run.
        jobs.push([this, job = std::move(job)] {
            initCurlOnce();
            if (job.isFile)
                download(job);
            else
                request(job);
        });
    }

    bool busy() const { return jobs.busy(); }

    // Posts `deliver(delegate, client)` to the main thread for the client still alive then.
    void post(std::function<void(TzHttpClientDelegate*, TzHttpClient*)> deliver) {
        // The closure shares the link instead of capturing the Worker, which may be gone when it
        // runs. The delegate is read at delivery, so an event goes to whichever one is set then.
        std::shared_ptr<ClientLink> target = link;
        engine::MainQueue::shared().post([target, deliver = std::move(deliver)] {
            TzHttpClient* client = target->client;
            if (!client || !client->m_pDelegate) return;
            deliver(client->m_pDelegate, client);
        });
    }

    // Returning fewer bytes than were offered makes curl end the transfer with a write error;
    // writeFailed lets download tell a disk failure from a network one.
    static size_t writeToFile(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (std::fwrite(data, 1, bytes, transfer->out) != bytes) {
            transfer->writeFailed = true;
            return 0;
        }
        // Hashing the chunks as they arrive gives the digest without reading the file again.
        if (!transfer->job->sha256.empty()) transfer->digest.update(data, bytes);
        transfer->received += static_cast<curl_off_t>(bytes);
        return bytes;
    }

    // The size is checked before appending, so a refused chunk never enters the reply.
    static size_t writeToText(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (transfer->reply.size() + bytes > kMaxReplyBytes) {
            transfer->replyTooLong = true;
            return 0;
        }
        transfer->reply.append(data, bytes);
        return bytes;
    }

    // curl also calls this while no data arrives, which lets abort end a stalled transfer; a
    // nonzero result stops it. Text requests need only that check, as they have no progress
    // events.
    static int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t,
                          curl_off_t) {
        auto* transfer = static_cast<Transfer*>(user);
        Worker* worker = transfer->worker;
        if (worker->abort) return 1;
        if (!transfer->job->isFile) return 0;

        const auto now = SteadyClock::now();
        const int total = clampToInt(dlTotal);
        const int current = clampToInt(dlNow);
        const bool changed = total != transfer->postedTotal || current != transfer->postedCurrent;
        const bool finished = total > 0 && current == total;
        // With the last post at 0 ms, changes at 40 and 90 ms are skipped and one at 100 ms is
        // posted, while reaching the total is posted at once. A skipped value is not recorded as
        // posted, so the next callback still sees a change.
        if (changed && (finished || now - transfer->lastProgress >= kProgressPeriod)) {
            transfer->lastProgress = now;
            worker->postProgress(*transfer, total, current);
        }
        const auto sinceSpeed = now - transfer->lastSpeed;
        if (sinceSpeed >= kSpeedPeriod) {
            // Callbacks may come later than the period, so the real elapsed time divides the
            // bytes: 3,000,000 bytes in 1.5 s give 2,000,000 per second.
            const double seconds = std::chrono::duration<double>(sinceSpeed).count();
            const int speed =
                clampToInt(static_cast<curl_off_t>((dlNow - transfer->speedBytes) / seconds));
            transfer->lastSpeed = now;
            transfer->speedBytes = dlNow;
            std::string url = transfer->job->url;
            worker->post([url, speed](TzHttpClientDelegate* d, TzHttpClient* c) {
                d->onHttpSpeed(c, url.c_str(), speed);
            });
        }
        return 0;
    }

    void postProgress(Transfer& transfer, int total, int current) {
        transfer.postedTotal = total;
        transfer.postedCurrent = current;
        std::string url = transfer.job->url;
        post([url, total, current](TzHttpClientDelegate* d, TzHttpClient* c) {
            d->onHttpGetting(c, url.c_str(), total, current);
        });
    }

    // Runs one transfer with the options every request shares; returns curl's result and
    // fills `detail` on failure.
    CURLcode perform(Transfer& transfer, curl_write_callback write, std::string& detail) {
        CURL* curl = curl_easy_init();
        if (!curl) {
            detail = "cannot create a transfer";
            return CURLE_FAILED_INIT;
        }
        // curl may write here until the handle is cleaned up, so the buffer must outlive it.
        // Starting empty shows whether curl left a text; if not, the general text of the result
        // code is used.
        char errorText[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl, CURLOPT_URL, transfer.job->url.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        // Keeps curl's timeouts from using signals, which affect the whole process and do not suit
        // a worker thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // Without this, the body of a 404 page would be stored as if it were the file asked for.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, transfer.job->limits.connectSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, transfer.job->limits.stallSeconds);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        // Progress calls are off by default; without this line onProgress would never run and
        // abort would have no effect.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

        const CURLcode result = curl_easy_perform(curl);
        if (result != CURLE_OK) detail = errorText[0] ? errorText : curl_easy_strerror(result);
        curl_easy_cleanup(curl);
        return result;
    }

    void download(const Job& job) {
        const std::string url = job.url;
        // Posted before anything can fail, so an error event always has its begin event ahead of
        // it.
        post(
            [url](TzHttpClientDelegate* d, TzHttpClient* c) { d->onHttpGetBegin(c, url.c_str()); });

        const std::string partPath = job.savePath + ".part";
        std::string detail;
        bool ok = false;
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(job.savePath).parent_path();
        // The error code is not checked here: a folder that could not be made shows up as the
        // fopen below failing.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        Transfer transfer;
        transfer.worker = this;
        transfer.job = &job;
        // Both periods count from the start of the transfer; a default time point would make the
        // first callback report a speed averaged over an unrelated span.
        transfer.lastProgress = transfer.lastSpeed = SteadyClock::now();
        transfer.out = std::fopen(partPath.c_str(), "wb");
        if (!transfer.out) {
            detail = "cannot write " + partPath;
        } else {
            const CURLcode result = perform(transfer, &Worker::writeToFile, detail);
            // On the device before the rename: an update counted as downloaded is never an
            // empty file after a power loss.
            const bool closed = TzFile::syncAndClose(transfer.out);
            // A disk failure replaces curl's own message, because a refused write also comes back
            // as a curl error that does not name the file.
            if (transfer.writeFailed || !closed)
                detail = "cannot write " + partPath;
            else if (result == CURLE_OK)
                ok = true;
        }
        if (ok && !job.sha256.empty()) {
            const std::string received = transfer.digest.hexDigest();
            if (received != job.sha256) {
                ok = false;
                detail = "its SHA-256 is " + received + ", not the expected " + job.sha256 +
                         "; nothing was kept";
            }
        }
        if (ok) {
            // The part file lies in the target's folder, so the rename stays on one file system
            // and replaces an existing target in one step.
            std::filesystem::rename(partPath, job.savePath, ec);
            if (ec) {
                ok = false;
                detail = "cannot move the download to " + job.savePath + ": " + ec.message();
            } else if (!TzFile::syncFolder(parent.c_str())) {
                engine::logWarning("TzHttpClient: cannot flush the folder of %s",
                                   job.savePath.c_str());
            }
        }
        if (!ok) {
            // Also reached when the part file was never opened; with an error code passed, a
            // missing file is harmless and nothing is thrown on the worker thread.
            std::filesystem::remove(partPath, ec);
            engine::logWarning("TzHttpClient: download of %s failed: %s", url.c_str(),
                               detail.c_str());
            post([url, detail](TzHttpClientDelegate* d, TzHttpClient* c) {
                // Set inside the closure because m_lastError belongs to the main thread.
                c->m_lastError = detail;
                d->onHttpGetError(c, url.c_str());
            });
            return;
        }
        // Scripts show a percentage: make sure the last progress they see is the whole file.
        const int size = clampToInt(transfer.received);
        // A body of 5000 bytes sent without a length was last reported as 5000 of 0, so 5000 of
        // 5000 follows here; if that pair was already posted, it is not repeated.
        if (transfer.postedCurrent != size || transfer.postedTotal != size)
            postProgress(transfer, size, size);
        post([url](TzHttpClientDelegate* d, TzHttpClient* c) {
            d->onHttpGetCompleted(c, url.c_str());
        });
    }

    void request(const Job& job) {
        Transfer transfer;
        transfer.worker = this;
        transfer.job = &job;
        std::string detail;
        const CURLcode result = perform(transfer, &Worker::writeToText, detail);
        // Replaces curl's write error, which would not say that the size was the reason.
        if (transfer.replyTooLong) detail = "the reply is longer than 16 MiB";
        if (result != CURLE_OK || transfer.replyTooLong) {
            engine::logWarning("TzHttpClient: request of %s failed: %s", job.url.c_str(),
                               detail.c_str());
            post([detail](TzHttpClientDelegate* d, TzHttpClient* c) {
                c->m_lastError = detail;
                d->onHttpRequestError(c, detail.c_str());
            });
            return;
        }
        // std::function copies what it captures, so the closure shares one reply instead of
        // duplicating up to 16 MiB.
        auto reply = std::make_shared<TzString>(std::move(transfer.reply));
        post([reply](TzHttpClientDelegate* d, TzHttpClient* c) {
            d->onHttpRequestCompleted(c, *reply);
        });
    }

    std::shared_ptr<ClientLink> link;
    std::atomic<bool> abort{false};
    TzJobThread jobs;  // last: joined before the members its jobs use go away
};

TzHttpClient::TzHttpClient() : m_worker(std::make_unique<Worker>(this)) {}

// Defined here because destroying the unique_ptr needs the complete Worker type, which the header
// only declares.
TzHttpClient::~TzHttpClient() = default;

bool TzHttpClient::getFile(const char* url, const char* savePath, const char* sha256) {
    ENGINE_FAIL_COND_V(!url || !*url, false, "TzHttpClient::getFile: no url");
    ENGINE_FAIL_COND_V(!savePath || !*savePath, false, "TzHttpClient::getFile: no save path");
    const std::string digest = TzSha256::normalised(sha256);
    // An empty digest in a Job means unchecked, so a given text that normalises to nothing is
    // refused rather than downloaded without a check. Null asks for no check.
    ENGINE_FAIL_COND_V(sha256 && digest.empty(), false,
                       "TzHttpClient::getFile: %s: '%s' is not a SHA-256 (64 hex digits)", url,
                       sha256);
    // The values fill Job by position, so its field order must match this list and the one in
    // requestSrvMsg.
    m_worker->push({true, url, savePath, m_limits, digest});
    return true;
}

bool TzHttpClient::requestSrvMsg(const char* url) {
    ENGINE_FAIL_COND_V(!url || !*url, false, "TzHttpClient::requestSrvMsg: no url");
    m_worker->push({false, url, std::string(), m_limits, std::string()});
    return true;
}

bool TzHttpClient::isBusy() const {
    return m_worker->busy();
}

}  // namespace TzEngine

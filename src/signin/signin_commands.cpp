/*
 * Answers the page's sign-in commands. State reads the store on the calling thread; mint and share
 * go through one common body and the two forget commands through another, and these hand a job to
 * the blocking pool and answer when it ends. The responder moves into that later answer, since the
 * command function has returned by then. With the shared sign-in switched off, no job is started
 * and the store is left alone.
 */
#include "src/signin/signin_commands.h"

#include <filesystem>
#include <string>
#include <utility>

#include "config/build_settings.h"
#include "platform/runtime/runtime.h"
#include "platform/shell/command_args.h"
#include "shared-signin/src/signin_dir.h"
#include "shared-signin/src/signout_stamp.h"
#include "shared-signin/src/store.h"
#include "src/main/own_page.h"
#include "src/signin/last_signed_out_seen.h"
#include "src/signin/signin_jobs.h"
#include "src/signin/signin_log.h"
#include "src/signin/signin_switch.h"

namespace orvane {
namespace {

using platform::runtime::JoinResult;
using platform::shell::InvokeRequest;
using platform::shell::InvokeResponder;

constexpr char kNotOwnPage[] = "no";
constexpr char kWorkerFailed[] = "worker";

using JobAnswer = std::move_only_function<void(SigninJobResult)>;

// Runs `job` on the blocking pool and hands its result, or "worker" when it did not
// complete, to `answer` on a task thread.
void run_job(std::move_only_function<SigninJobResult()> job, JobAnswer answer) {
  platform::runtime::spawn_blocking<SigninJobResult>(std::move(job))
      .then([answer = std::move(answer)](JoinResult<SigninJobResult> joined) mutable {
        if (!joined) return answer(std::unexpected(std::string(kWorkerFailed)));
        answer(std::move(*joined));
      });
}

void answer_with(InvokeResponder& responder, const SigninJobResult& result) {
  // A result holding false is still a success: the page gets resolve(false), and a rejection only
  // for an error text.
  if (result) return responder.resolve(*result);
  responder.reject(result.error());
}

// Switch off: false, nothing touched. Otherwise forget_job's result.
void forget_shared(JobAnswer answer) {
  // This answer runs on the caller's thread before the function returns, unlike the one that
  // follows a job.
  if (!shared_signin_enabled()) return answer(false);
  run_job([dir = signin::signin_dir()] { return forget_job(dir); }, std::move(answer));
}

// The common body of mint and share: `key` read first, then the own-page check.
template <class Job>
void record_from_page(InvokeRequest& request, std::string_view key, Job job) {
  auto text = platform::shell::read_string_arg(request.command, request.payload, key);
  if (!text) return request.responder.reject(std::move(text.error()));
  // An unusable argument has already been rejected with the reader's own text, so "no" is given
  // only to a request whose argument could be read.
  if (!is_trusted_main_window(request)) return request.responder.reject(kNotOwnPage);
  if (!shared_signin_enabled()) return request.responder.resolve(false);
  // The directory is looked up here, before the job is queued. The job owns the path and the text,
  // which it moves out when it runs, so it can run once only and does not refer to the request.
  run_job([job, dir = signin::signin_dir(),
           text = std::move(*text)]() mutable { return job(std::move(dir), std::move(text)); },
          [responder = std::move(request.responder)](SigninJobResult result) mutable {
            answer_with(responder, result);
          });
}

}  // namespace

nlohmann::json signed_in_answer(bool signed_in) { return {{"signed_in", signed_in}}; }

void vemra_signin_state(InvokeRequest& request) {
  if (!is_trusted_main_window(request)) return request.responder.reject(kNotOwnPage);
  if (!shared_signin_enabled()) return request.responder.resolve(signed_in_answer(false));
  // Two layers: the outer one is empty when the load failed, the inner one when no record is
  // stored. Both answer false, so the page cannot tell them apart.
  const auto record = signin::load_shared_record(signin::shared_store_entry());
  request.responder.resolve(signed_in_answer(record && record->has_value()));
}

// The payload is an object such as {"access": "..."}; this job must first obtain a ticket, whereas
// share starts from one that the page already holds.
void vemra_signin_mint(InvokeRequest& request) {
  record_from_page(request, "access", [](std::filesystem::path dir, std::string access) {
    return mint_job(std::move(dir), std::move(access));
  });
}

void vemra_signin_share(InvokeRequest& request) {
  record_from_page(request, "ticket", [](std::filesystem::path dir, std::string ticket) {
    return adopt_job(std::move(dir), std::move(ticket));
  });
}

void vemra_signin_forget(InvokeRequest& request) {
  forget_shared([responder = std::move(request.responder)](SigninJobResult result) mutable {
    answer_with(responder, result);
  });
}

void vemra_signin_forget_here(InvokeRequest& request) {
  if (!is_trusted_main_window(request)) return request.responder.reject(kNotOwnPage);
  forget_shared([window = request.window,
                 responder = std::move(request.responder)](SigninJobResult result) mutable {
    // Tests for success, not for the value: false (no record, or the switch off) still clears this
    // window, and only an error leaves it as it was.
    if (result) {
      // Recorded before the clearing, so that the watcher in this process finds nothing newer and
      // does not answer the same stamp with a second clearing.
      mark_signed_out_seen(signin::read_signed_out_at(signin::signin_dir()));
      log_signin("forget: this app clears its cookies now");
      (void)window.clear_browsing_data();
      if (auto builtin = platform::url::parse(build_settings::builtin_start_address))
        (void)window.navigate(*builtin);
    }
    // The page gets the job's result alone; a clearing or navigation that failed does not change
    // it.
    answer_with(responder, result);
  });
}

}  // namespace orvane

/*
 * Routes an already admitted command by the form of its key: a module key is looked up in two
 * tables, module then command, and anything else goes to the application's handler. Module
 * functions return their answer, which is passed to the responder here; the handler answers
 * through the responder itself. Failed lookups and exceptions from module commands become error
 * answers.
 */
#include "platform/shell/bridge/command_dispatch.h"

#include <algorithm>
#include <exception>

#include "platform/acl/module_command.h"

namespace platform::shell::bridge {
namespace {

const Module* find_module(std::span<const Module> modules, std::string_view name) {
  auto it = std::ranges::find(modules, name, &Module::name);
  return it == modules.end() ? nullptr : &*it;
}

const ModuleCommand* find_command(const Module& module, std::string_view name) {
  auto it = std::ranges::find(module.commands, name, &ModuleCommand::name);
  return it == module.commands.end() ? nullptr : &*it;
}

InvokeAnswer run_module_command(const InvokeRequest& request, std::span<const Module> modules,
                                const acl::ModuleCommand& key) {
  const Module* module = find_module(modules, key.module);
  if (!module) return std::unexpected(module_not_found(key.module));
  const ModuleCommand* command = find_command(*module, key.command);
  if (!command) return std::unexpected(command_not_found(key.command));
  ModuleCall call{key.command, request.payload, request.window, request.app};
  // Keeps a throwing command from skipping the answer: the exception's what() text becomes the
  // error.
  try {
    return command->run(call);
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

}  // namespace

std::string module_not_found(std::string_view module) {
  return "plugin " + std::string(module) + " not found";
}

std::string command_not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

void dispatch_command(InvokeRequest& request, std::span<const Module> modules,
                      const InvokeHandler& handler) {
  if (std::optional<acl::ModuleCommand> key = acl::split_module_command(request.command)) {
    request.responder.answer(run_module_command(request, modules, *key));
    return;
  }
  // A handler that returns false must not have answered, because the reject below would then be a
  // second answer and abort the process.
  if (handler && handler(request)) return;
  request.responder.reject(command_not_found(request.command));
}

}  // namespace platform::shell::bridge

/*
 * Turns a command's raw arguments into positional values and named options, following the syntax
 * the command declares. The parser walks the list once, from left to right, and stops at the first
 * mistake or help request. In both cases the message is already printed and the caller gets an
 * exit code in place of the parsed arguments. Commands then read the options through the lookup
 * methods, and report mistakes they find themselves in the same format as the parser.
 */
#include "cli/arguments.hpp"

#include <algorithm>

namespace fondalia::cli {

// For a repeatable option this is the last value given; read `options` directly to get them all.
std::optional<std::string> ParsedArgs::value(std::string_view name) const {
  const auto it = options.find(name);
  if (it == options.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

// An option given with an empty value returns that empty text, not the fallback.
std::string ParsedArgs::value_or(std::string_view name, std::string fallback) const {
  auto v = value(name);
  return v ? std::move(*v) : std::move(fallback);
}

// An empty message prints the usage without a blank line above it.
int fail_usage_of(const CommandSyntax& syntax, const std::string& message) {
  std::string text = message;
  if (!text.empty()) text += '\n';
  return fail_usage(text + std::string(syntax.usage));
}

namespace {

// The length test leaves out a lone `--`. Anything with a single dash, such as -5, is not an
// option either.
bool is_option(const std::string& arg) {
  return arg.size() > 2 && arg.rfind("--", 0) == 0;
}

// The pointer refers into `syntax.options`, so it is valid only while that list is unchanged.
const OptionRule* find_option(const CommandSyntax& syntax, std::string_view name) {
  const auto it = std::find_if(syntax.options.begin(), syntax.options.end(),
                               [&](const OptionRule& o) { return o.name == name; });
  return it == syntax.options.end() ? nullptr : &*it;
}

ParseOutcome usage_error(const CommandSyntax& syntax, const std::string& message) {
  return {std::nullopt, fail_usage_of(syntax, message)};
}

}  // namespace

ParseOutcome parse_args(const CommandSyntax& syntax, const Args& args) {
  ParsedArgs parsed;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_ended || (!is_option(a) && a != "--" && a != "-h")) {
      parsed.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      options_ended = true;
      continue;
    }
    if (a == "-h" || a == "--help") {
      print_text(std::string(syntax.help.empty() ? syntax.usage : syntax.help));
      return {std::nullopt, kExitOk};
    }
    std::string name = a;
    std::optional<std::string> value;
    // Only the first `=` splits, so `--db=a=b` gives the value `a=b`. `--db=` gives an empty
    // value, which does not make the parser take the next argument.
    if (const auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    const OptionRule* rule = find_option(syntax, name);
    if (rule == nullptr) return usage_error(syntax, "Opción desconocida: «" + name + "».");
    if (!rule->repeatable && parsed.has(name))
      return usage_error(syntax, "La opción " + name + " aparece más de una vez.");
    // The value is the next argument as it stands, so negative numbers (-5) are values.
    if (!value && i + 1 < args.size()) value = args[++i];
    if (!value || (!rule->allow_empty && value->empty()))
      return usage_error(syntax, "Falta el valor de la opción " + name + ".");
    parsed.options[name].push_back(std::move(*value));
  }
  if (parsed.positional.size() < syntax.min_positional ||
      parsed.positional.size() > syntax.max_positional)
    return usage_error(syntax, "");
  return {std::move(parsed), kExitOk};
}

}  // namespace fondalia::cli

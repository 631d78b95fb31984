#include "ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <type_traits>
#include <variant>

#include "AssetLocator.h"
#include "FrontEnd.h"
#include "Scenes.h"
#include "StateDump.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/io/LocalClock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/PrintableText.h"
#include "platform/io/RecordingUrlOpener.h"

namespace fd {

namespace {

// Bounds that keep every count and conversion well inside its type.
constexpr long long kMaxFrames = 100'000'000;
constexpr double kMaxSeconds = 1'000'000.0;
constexpr double kMaxPixels = 1'000'000.0;
constexpr std::size_t kMaxCandidates = 12;

struct Token {
    std::string_view text;
    std::size_t end;  // offset just past the token in its line
};

std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.push_back({line.substr(start, i - start), i});
    }
    return tokens;
}

// The line after the token, less the one blank that separates them.
std::string_view RestAfter(std::string_view line, const Token& token) {
    std::string_view rest = line.substr(token.end);
    if (!rest.empty()) rest.remove_prefix(1);
    return rest;
}

std::string Quote(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '"';
    quoted += s;
    quoted += '"';
    return quoted;
}

void ExpectArgs(std::string_view command, const std::vector<Token>& t, std::size_t min,
                std::size_t max, std::string_view usage) {
    const std::size_t n = t.size() - 1;
    if (n >= min && n <= max) return;
    throw ScriptError(std::string(command) + ": expected " + std::string(usage) + ", got " +
                      std::to_string(n) + (n == 1 ? " argument" : " arguments"));
}

// A decimal number, with an optional sign ("+24" as well as "-0.5").
double ParseReal(std::string_view text, std::string_view what) {
    double v = 0.0;
    std::string_view digits = text;
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) {
        throw ScriptError("bad number for " + std::string(what) + ": " + Quote(text));
    }
    return v;
}

double ParseSeconds(std::string_view text, std::string_view what) {
    const double v = ParseReal(text, what);
    if (v < 0.0 || v > kMaxSeconds) {
        throw ScriptError(std::string(what) + " must be 0 .. " +
                          std::to_string(static_cast<long long>(kMaxSeconds)) + " seconds, not " +
                          std::string(text));
    }
    return v;
}

long long ParseCount(std::string_view text, std::string_view what) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < 0 || v > kMaxFrames) {
        throw ScriptError("bad count for " + std::string(what) + ": " + Quote(text) +
                          " (a whole number 0 .. " + std::to_string(kMaxFrames) + ")");
    }
    return v;
}

std::int64_t ParseInt(std::string_view text, std::string_view what) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end) {
        throw ScriptError("bad whole number for " + std::string(what) + ": " + Quote(text));
    }
    return v;
}

// Frames that cover `seconds` of 1/60 s frames.
long long FramesFor(double seconds) {
    return static_cast<long long>(std::ceil(seconds / Game::kFrameSeconds - 1e-6));
}

bool Lower(std::string_view a, std::string_view b) {
    return std::search(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           }) != a.end();
}

std::string Describe(const std::vector<GameObject*>& objects) {
    std::string s;
    for (std::size_t i = 0; i < objects.size() && i < kMaxCandidates; ++i) {
        if (i > 0) s += ", ";
        s += objects[i]->Path();
        s += objects[i]->activeInHierarchy() ? " (shown)" : " (hidden)";
    }
    if (objects.size() > kMaxCandidates) {
        s += ", and " + std::to_string(objects.size() - kMaxCandidates) + " more";
    }
    return s;
}

// ": <what the system said>" for an errno, or nothing.
std::string Reason(int error) {
    return error != 0 ? ": " + std::string(std::strerror(error)) : std::string();
}

void CheckPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/' ||
        path.find("//") != std::string_view::npos) {
        throw ScriptError("bad object path " + Quote(path) + " (names separated by '/')");
    }
}

struct Lookup {
    GameObject* object = nullptr;  // the one object meant, if any
    std::string problem;           // why there is none
};

// The object PATH names: the only match, or of several the only one shown.
Lookup Find(Engine& engine, std::string_view path) {
    CheckPath(path);
    const std::vector<GameObject*> found = engine.FindAll(path);
    if (found.size() == 1) return {found.front(), {}};
    if (found.empty()) {
        const std::size_t slash = path.rfind('/');
        const std::string_view last =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        std::vector<GameObject*> same;
        std::vector<GameObject*> like;
        engine.ForEachObject([&](GameObject& o) {
            if (o.name() == last) {
                same.push_back(&o);
            } else if (Lower(o.name(), last)) {
                like.push_back(&o);
            }
        });
        const std::vector<GameObject*>& candidates = same.empty() ? like : same;
        std::string problem = "no object " + Quote(path);
        if (!candidates.empty()) problem += "; candidates: " + Describe(candidates);
        return {nullptr, problem};
    }
    std::vector<GameObject*> shown;
    for (GameObject* o : found) {
        if (o->activeInHierarchy()) shown.push_back(o);
    }
    if (shown.size() == 1) return {shown.front(), {}};
    return {nullptr, Quote(path) + " matches " + std::to_string(found.size()) + " objects, " +
                         std::to_string(shown.size()) + " of them shown: " + Describe(found)};
}

}  // namespace

ScriptRunner::ScriptRunner(GameOptions options, std::ostream& out, std::ostream& err, Hooks hooks)
    : options_(std::move(options)), out_(out), err_(err), hooks_(std::move(hooks)) {
    StartGame();
}

void ScriptRunner::StartGame() {
    game_ = std::make_unique<Game>(options_);
    soundsBefore_ = 0;
    if (hooks_.started) hooks_.started(*game_);
}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::RunFile(const std::string& path) {
    if (path == "-") return Run(std::cin, "stdin");
    std::error_code ec;
    std::ifstream in;
    // A directory opens as a stream that reads as empty, which would pass as a script.
    if (!std::filesystem::is_directory(path, ec)) in.open(path);
    if (!in.is_open()) {
        err_ << PrintableText(path) << ": cannot open the script\n";
        return 1;
    }
    return Run(in, path);
}

namespace {

enum class LineRead { kLine, kEnd, kTooLong };

// std::getline up to `max` bytes: a line that goes on past them is not read further.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t max) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr) return LineRead::kEnd;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::kEnd : LineRead::kLine;
        }
        if (c == '\n') return LineRead::kLine;
        if (line.size() == max) return LineRead::kTooLong;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

int ScriptRunner::Run(std::istream& script, std::string_view name) {
    std::string line;
    std::size_t number = 0;
    for (;;) {
        const LineRead read = ReadLine(script, line, kMaxLineBytes);
        if (read == LineRead::kEnd) break;
        ++number;
        if (read == LineRead::kTooLong) {
            err_ << PrintableText(name) << ":" << number << ": the line is longer than "
                 << kMaxLineBytes << " bytes\n";
            return 1;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            Execute(line);
        } catch (const AssetError&) {
            throw;
        } catch (const std::exception& e) {
            // The message may quote the script or the game's texts: nothing of it may act on
            // the terminal.
            err_ << PrintableText(name) << ":" << number << ": " << PrintableText(e.what()) << "\n";
            return 1;
        }
    }
    if (script.bad()) {
        err_ << PrintableText(name) << ":" << number << ": cannot read the script\n";
        return 1;
    }
    return 0;
}

Game& ScriptRunner::Running() {
    if (!game_) throw ScriptError("the game did not start again (only restart can follow)");
    if (game_->quit()) throw ScriptError("the game has quit (only restart can follow)");
    return *game_;
}

void ScriptRunner::RunFrame(bool drawn) {
    Engine& engine = Running().engine();
    // A drawn frame is drawn as it runs: the behaviours' GUI passes belong to the frame.
    const bool offscreen = drawn || drawing_;
    Renderer* shown = engine.renderer();
    if (offscreen) engine.SetRenderer(&Offscreen());
    Running().Frame();
    if (offscreen) engine.SetRenderer(shown);
    if (hooks_.afterFrame) hooks_.afterFrame(*game_);
}

void ScriptRunner::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i) RunFrame();
}

GameObject& ScriptRunner::Resolve(std::string_view path) {
    const Lookup found = Find(Running().engine(), path);
    if (found.object == nullptr) throw ScriptError(found.problem);
    return *found.object;
}

struct ScriptRunner::Line {
    std::string_view text;
    std::vector<Token> t;
    // The words after the command.
    std::vector<std::string_view> Args() const {
        std::vector<std::string_view> args;
        for (std::size_t i = 1; i < t.size(); ++i) args.push_back(t[i].text);
        return args;
    }
};

// One command: its name, the forms the help lists, how many arguments it takes (checked
// before it runs; commands of several forms check their own) and what it does.
struct ScriptRunner::Command {
    std::string_view name;
    std::vector<std::string_view> forms;
    struct Arity {
        std::size_t min;
        std::size_t max;
        std::string_view usage;  // "1 argument (N)", for the error
    };
    std::optional<Arity> arity;
    void (*run)(ScriptRunner& runner, const Line& line);
};

const std::vector<ScriptRunner::Command>& ScriptRunner::Table() {
    using Arity = Command::Arity;
    static const std::vector<Command> table{
        {"frames",
         {"frames N"},
         Arity{1, 1, "1 argument (N)"},
         [](ScriptRunner& r, const Line& l) { r.RunFrames(ParseCount(l.t[1].text, "frames")); }},
        {"wait",
         {"wait S"},
         Arity{1, 1, "1 argument (S)"},
         [](ScriptRunner& r, const Line& l) {
             r.RunFrames(FramesFor(ParseSeconds(l.t[1].text, "wait")));
         }},
        {"tap",
         {"tap PATH", "tap PATH until OTHER shown [S]"},
         std::nullopt,
         [](ScriptRunner& r, const Line& l) { r.TapLine(l); }},
        {"drag",
         {"drag PATH DX DY S"},
         Arity{4, 4, "4 arguments (PATH DX DY S)"},
         [](ScriptRunner& r, const Line& l) { r.DragLine(l, false); }},
        {"touch",
         {"touch PATH DX DY S"},
         Arity{4, 4, "4 arguments (PATH DX DY S)"},
         [](ScriptRunner& r, const Line& l) { r.DragLine(l, true); }},
        {"key",
         {"key"},
         Arity{0, 0, "no arguments"},
         [](ScriptRunner& r, const Line&) {
             r.Running().engine().input().PressKey();
             r.RunFrame();
         }},
        {"clock",
         {"clock H"},
         Arity{1, 1, "1 argument (H hours)"},
         [](ScriptRunner& r, const Line& l) {
             const double hours = ParseReal(l.t[1].text, "H");
             try {
                 r.Running().localClock().MoveOffsetHours(hours);
             } catch (const std::invalid_argument& e) {
                 throw ScriptError(std::string("clock: ") + e.what());
             }
         }},
        {"fight-end",
         {"fight-end W LIFE"},
         Arity{2, 2, "2 arguments (W LIFE)"},
         [](ScriptRunner& r, const Line& l) { r.FightEnd(l); }},
        {"restart",
         {"restart"},
         Arity{0, 0, "no arguments"},
         [](ScriptRunner& r, const Line&) { r.Restart(); }},
        {"dump",
         {"dump [FILE]"},
         Arity{0, 1, "0 or 1 argument ([FILE])"},
         [](ScriptRunner& r, const Line& l) { r.Dump(l.Args()); }},
        {"screenshot",
         {"screenshot FILE"},
         Arity{1, 1, "1 argument (FILE)"},
         [](ScriptRunner& r, const Line& l) { r.Screenshot(std::string(l.t[1].text)); }},
        {"drawing",
         {"drawing on|off"},
         Arity{1, 1, "1 argument (on or off)"},
         [](ScriptRunner& r, const Line& l) { r.Drawing(l.t[1].text); }},
        {"await",
         {"await PATH shown [S]", "await PATH hidden [S]", "await screen NAME [S]"},
         std::nullopt,
         [](ScriptRunner& r, const Line& l) { r.Await(l.Args()); }},
        {"expect",
         {"expect PATH shown|hidden", "expect PATH text TEXT", "expect PATH value V",
          "expect PATH interactable true|false", "expect screen NAME", "expect gold N",
          "expect energy N", "expect log TEXT", "expect pref KEY TEXT", "expect pref KEY absent",
          "expect sound NAME", "expect url ADDRESS"},
         std::nullopt,
         [](ScriptRunner& r, const Line& l) { r.ExpectLine(l); }},
    };
    return table;
}

std::vector<std::string> ScriptRunner::CommandForms() {
    std::vector<std::string> forms;
    for (const Command& c : Table()) forms.insert(forms.end(), c.forms.begin(), c.forms.end());
    return forms;
}

void ScriptRunner::Execute(std::string_view text) {
    const Line line{text, Tokenize(text)};
    if (line.t.empty() || line.t.front().text.front() == '#') return;
    const std::string_view name = line.t.front().text;
    if (name != "expect" && game_ && game_->recordingAudio() != nullptr) {
        soundsBefore_ = game_->recordingAudio()->events().size();
    }
    const std::vector<Command>& table = Table();
    const auto command = std::find_if(table.begin(), table.end(),
                                      [name](const Command& c) { return c.name == name; });
    if (command == table.end()) throw ScriptError("unknown command " + Quote(name));
    if (command->arity) {
        ExpectArgs(name, line.t, command->arity->min, command->arity->max, command->arity->usage);
    }
    command->run(*this, line);
}

void ScriptRunner::TapLine(const Line& line) {
    const std::vector<Token>& t = line.t;
    if (t.size() <= 2) {
        ExpectArgs("tap", t, 1, 1, "1 argument (PATH)");
        Tap(t[1].text);
    } else if ((t.size() == 5 || t.size() == 6) && t[2].text == "until" && t[4].text == "shown") {
        TapUntil(t[1].text, t[3].text,
                 t.size() == 6 ? ParseSeconds(t[5].text, "tap") : kDefaultAwaitSeconds);
    } else {
        throw ScriptError("tap: expected PATH or PATH until OTHER shown [S]");
    }
}

void ScriptRunner::DragLine(const Line& line, bool finger) {
    const std::vector<Token>& t = line.t;
    const double dx = ParseReal(t[2].text, "DX");
    const double dy = ParseReal(t[3].text, "DY");
    if (std::abs(dx) > kMaxPixels || std::abs(dy) > kMaxPixels) {
        throw ScriptError(std::string(t[0].text) + ": a move of at most " +
                          std::to_string(static_cast<long long>(kMaxPixels)) + " pixels");
    }
    Drag(t[1].text, dx, dy, ParseSeconds(t[4].text, "S"), finger);
}

void ScriptRunner::FightEnd(const Line& line) {
    const std::int64_t winner = ParseInt(line.t[1].text, "W");
    if (winner != 1 && winner != 2) throw ScriptError("fight-end: the winner W is 1 or 2");
    const double life = ParseReal(line.t[2].text, "LIFE");
    if (std::abs(life) > 1e9) throw ScriptError("fight-end: LIFE out of range");
    Framework& framework = Running().framework();
    if (framework.screenFlow().currentScreenName() !=
        framework.screenFlow().NameOf(ScreenRole::Fight)) {
        throw ScriptError("fight-end: no fight is running (the screen is " +
                          Quote(framework.screenFlow().currentScreenName()) + ")");
    }
    framework.fightSession().End(static_cast<int>(winner), static_cast<float>(life));
}

void ScriptRunner::ExpectLine(const Line& line) {
    const std::vector<Token>& t = line.t;
    if (t.size() < 3) throw ScriptError("expect: expected a subject and a check");
    const std::string_view subject = t[1].text;
    const std::string_view check = t[2].text;
    if (subject == "log") {
        const std::string_view text = RestAfter(line.text, t[1]);
        if (!Log::Contains(text)) throw ScriptError("no log line contains " + Quote(text));
        return;
    }
    if (subject == "pref") {
        ExpectPref(check, RestAfter(line.text, t[2]));
        return;
    }
    if ((subject == "sound" || subject == "url") && t.size() != 3) {
        throw ScriptError("expect " + std::string(subject) + ": expected 1 argument (" +
                          (subject == "sound" ? "NAME" : "ADDRESS") + "), got " +
                          std::to_string(t.size() - 2) + " arguments");
    }
    if (subject == "sound") {
        ExpectSound(check);
        return;
    }
    if (subject == "url") {
        ExpectUrl(check);
        return;
    }
    // A label may be named `gold` or `energy` too: a check word after the name makes it an
    // object's check (`expect energy text 5`), a number the wallet's (`expect energy 5`).
    const bool objectCheck = check == "shown" || check == "hidden" || check == "text" ||
                             check == "value" || check == "interactable";
    const bool walletCheck = (subject == "gold" || subject == "energy") && !objectCheck;
    if ((subject == "screen" || walletCheck) && t.size() != 3) {
        throw ScriptError("expect " + std::string(subject) + ": expected 1 argument (" +
                          (subject == "screen" ? "NAME" : "N") + "), got " +
                          std::to_string(t.size() - 2) + " arguments");
    }
    if (subject == "screen") {
        const std::string& shown = Running().framework().screenFlow().currentScreenName();
        if (shown != check) {
            throw ScriptError("the screen is " + Quote(shown) + ", not " + Quote(check));
        }
        return;
    }
    if (walletCheck) {
        const std::int64_t want = ParseInt(check, subject);
        Running();
        const std::optional<Wallet> wallet = GameManagerWallet();
        if (!wallet) throw ScriptError("no game manager yet");
        const std::int64_t have = subject == "gold" ? wallet->gold : wallet->energy;
        if (have != want) {
            throw ScriptError(std::string(subject) + " is " + std::to_string(have) + ", not " +
                              std::to_string(want));
        }
        return;
    }
    Expect(line.Args(), check == "text" ? RestAfter(line.text, t[2]) : std::string_view{});
}

void ScriptRunner::Tap(std::string_view path) {
    GameObject& object = Resolve(path);
    if (!object.activeInHierarchy()) throw ScriptError("tap: " + Quote(path) + " is hidden");
    const Rect r = object.WorldRect();
    Input& input = game_->engine().input();
    input.SetMousePosition({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    input.PressMouse(0);
    RunFrame();
    Running().engine().input().ReleaseMouse(0);
    RunFrame();
}

void ScriptRunner::TapUntil(std::string_view path, std::string_view other, double seconds) {
    CheckPath(other);
    // A tap every kTapUntilFrames frames, as a player hammering a button would.
    constexpr long long kTapUntilFrames = 12;
    auto shown = [&] {
        const Lookup found = Find(Running().engine(), other);
        return found.object != nullptr && found.object->activeInHierarchy();
    };
    const long long limit = FramesFor(seconds);
    for (long long frames = 0; !shown();) {
        if (frames >= limit) {
            std::ostringstream s;
            s << Quote(other) << " not shown after " << seconds << " s of tapping " << Quote(path);
            throw ScriptError(s.str());
        }
        Tap(path);
        frames += 2;
        for (long long i = 2; i < kTapUntilFrames && !shown(); ++i, ++frames) RunFrame();
    }
}

void ScriptRunner::Drag(std::string_view path, double dx, double dy, double seconds, bool finger) {
    GameObject& object = Resolve(path);
    if (!object.activeInHierarchy()) throw ScriptError(Quote(path) + " is hidden");
    const Rect r = object.WorldRect();
    const Vec2 start{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const long long steps = std::max(1LL, FramesFor(seconds));
    auto at = [&](long long i) {
        const double f = static_cast<double>(i) / static_cast<double>(steps);
        return Vec2{start.x + static_cast<float>(dx * f), start.y + static_cast<float>(dy * f)};
    };
    // The press frame, then one frame per step; the last step releases where the move ends.
    for (long long i = 0; i <= steps; ++i) {
        Input& input = Running().engine().input();
        const Vec2 p = at(i);
        if (finger) {
            Touch touch;
            touch.fingerId = 0;
            touch.position = p;
            if (i == 0) {
                touch.phase = TouchPhase::Began;
            } else {
                const Vec2 before = at(i - 1);
                touch.deltaPosition = {p.x - before.x, p.y - before.y};
                touch.phase = i == steps ? TouchPhase::Ended : TouchPhase::Moved;
            }
            input.SetTouches({touch});
        } else {
            input.SetMousePosition(p);
            if (i == 0) input.PressMouse(0);
            if (i == steps) input.ReleaseMouse(0);
        }
        RunFrame();
    }
}

void ScriptRunner::Await(const std::vector<std::string_view>& args) {
    if (args.size() < 2 || args.size() > 3) {
        throw ScriptError("await: expected PATH shown|hidden [S] or screen NAME [S], got " +
                          std::to_string(args.size()) + " arguments");
    }
    const bool screen = args[0] == "screen";
    const bool hidden = !screen && args[1] == "hidden";
    if (!screen && args[1] != "shown" && !hidden) {
        throw ScriptError("await: expected PATH shown|hidden [S] or screen NAME [S]");
    }
    const double seconds = args.size() == 3 ? ParseSeconds(args[2], "await") : kDefaultAwaitSeconds;
    if (!screen) CheckPath(args[0]);
    auto done = [&] {
        Game& game = Running();
        if (screen) return game.framework().screenFlow().currentScreenName() == args[1];
        if (hidden) {
            const std::vector<GameObject*> all = game.engine().FindAll(args[0]);
            return std::none_of(all.begin(), all.end(),
                                [](const GameObject* o) { return o->activeInHierarchy(); });
        }
        const Lookup found = Find(game.engine(), args[0]);
        return found.object != nullptr && found.object->activeInHierarchy();
    };
    const long long frames = FramesFor(seconds);
    for (long long i = 0; !done(); ++i) {
        if (i == frames) {
            std::ostringstream s;
            s << (screen ? "screen " : "") << Quote(args[screen ? 1 : 0])
              << (hidden ? " still shown after " : " not shown after ") << seconds << " s";
            if (screen) {
                s << " (the screen is "
                  << Quote(game_->framework().screenFlow().currentScreenName()) << ")";
            } else if (!hidden) {
                const Lookup found = Find(game_->engine(), args[0]);
                s << (found.object != nullptr ? " (it is hidden)" : " (" + found.problem + ")");
            }
            throw ScriptError(s.str());
        }
        RunFrame();
    }
}

void ScriptRunner::Expect(const std::vector<std::string_view>& args, std::string_view text) {
    const std::string_view path = args[0];
    const std::string_view check = args[1];
    auto arity = [&](std::size_t n, std::string_view usage) {
        if (args.size() != n) {
            throw ScriptError("expect PATH " + std::string(check) + ": expected " +
                              std::string(usage) + ", got " + std::to_string(args.size() - 2) +
                              " more arguments");
        }
    };
    if (check == "shown" || check == "hidden") {
        arity(2, "nothing after it");
        GameObject& o = Resolve(path);
        const bool want = check == "shown";
        if (ReadWidgetState(o).shown != want) {
            throw ScriptError(Quote(o.Path()) + " is " + (want ? "hidden" : "shown"));
        }
    } else if (check == "text") {
        GameObject& o = Resolve(path);
        const std::optional<std::string> have = ReadWidgetState(o).text;
        if (!have) throw ScriptError(Quote(o.Path()) + " has no label");
        if (*have != text) {
            throw ScriptError(Quote(o.Path()) + " text is " + Quote(*have) + ", not " +
                              Quote(text));
        }
    } else if (check == "value") {
        arity(3, "1 argument (V)");
        const double want = ParseReal(args[2], "V");
        GameObject& o = Resolve(path);
        const std::optional<float> have = ReadWidgetState(o).value;
        if (!have) throw ScriptError(Quote(o.Path()) + " has no slider");
        if (std::abs(static_cast<double>(*have) - want) > 1e-6) {
            std::ostringstream s;
            s << Quote(o.Path()) << " value is " << *have << ", not " << want;
            throw ScriptError(s.str());
        }
    } else if (check == "interactable") {
        arity(3, "1 argument (true or false)");
        if (args[2] != "true" && args[2] != "false") {
            throw ScriptError("expect PATH interactable: true or false, not " + Quote(args[2]));
        }
        GameObject& o = Resolve(path);
        const std::optional<bool> have = ReadWidgetState(o).interactable;
        if (!have) throw ScriptError(Quote(o.Path()) + " has no button");
        const bool want = args[2] == "true";
        if (*have != want) {
            throw ScriptError(Quote(o.Path()) + " is " + (want ? "not " : "") + "interactable");
        }
    } else {
        throw ScriptError("expect: unknown check " + Quote(check) +
                          " (shown, hidden, text, value or interactable)");
    }
}

void ScriptRunner::ExpectPref(std::string_view key, std::string_view text) {
    if (key.empty() || text.empty()) {
        throw ScriptError("expect pref: expected KEY TEXT or KEY absent");
    }
    const PreferenceStore& preferences = Running().preferences();
    const auto& entries = preferences.entries();
    const auto it = entries.find(std::string(key));
    if (text == "absent") {
        if (it != entries.end()) throw ScriptError("preference " + Quote(key) + " is set");
        return;
    }
    if (it == entries.end()) throw ScriptError("preference " + Quote(key) + " is not set");
    const std::string have = std::visit(
        [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return v;
            } else {
                return std::to_string(v);
            }
        },
        it->second);
    if (have != text) {
        throw ScriptError("preference " + Quote(key) + " is " + Quote(have) + ", not " +
                          Quote(text));
    }
}

void ScriptRunner::ExpectSound(std::string_view name) {
    const RecordingAudioDevice* audio = Running().recordingAudio();
    if (audio == nullptr) throw ScriptError("expect sound: this game plays its sound for real");
    std::string played;
    const auto& events = audio->events();
    for (std::size_t i = std::min(soundsBefore_, events.size()); i < events.size(); ++i) {
        if (events[i].kind != RecordingAudioDevice::Event::Kind::Sound) continue;
        if (events[i].clip == name) return;
        played += (played.empty() ? "" : ", ") + Quote(events[i].clip);
    }
    throw ScriptError("sound " + Quote(name) + " was not played by the last command (" +
                      (played.empty() ? std::string("no sound was") : played + " were") + ")");
}

void ScriptRunner::ExpectUrl(std::string_view address) {
    const RecordingUrlOpener* urls = Running().recordingUrls();
    if (urls == nullptr) throw ScriptError("expect url: this game opens its links for real");
    const auto& opened = urls->opened();
    if (std::find(opened.begin(), opened.end(), address) != opened.end()) return;
    std::string list;
    for (const std::string& u : opened) list += (list.empty() ? "" : ", ") + Quote(u);
    throw ScriptError("address " + Quote(address) + " was not opened (" +
                      (list.empty() ? std::string("none was") : "opened: " + list) + ")");
}

void ScriptRunner::Restart() {
    if (game_) {
        options_.clockOffsetHours = game_->localClock().offsetHours();
        game_->Quit();
        // The old game goes entirely before the new one starts, as between two processes.
        game_.reset();
    }
    StartGame();
}

void ScriptRunner::Dump(const std::vector<std::string_view>& args) {
    const std::string line =
        DumpState(Running()).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (args.empty()) {
        errno = 0;
        out_ << line << "\n" << std::flush;
        if (!out_) {
            const int error = errno;
            out_.clear();  // later output may go through again
            throw ScriptError("dump: cannot write to the output" + Reason(error));
        }
        return;
    }
    const std::string file(args[0]);
    errno = 0;
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << line << "\n";
    f.close();
    if (!f) throw ScriptError("dump: cannot write " + Quote(file) + Reason(errno));
}

PictureRenderer& ScriptRunner::Offscreen() {
    if (!offscreen_) {
        // The front-end is loaded here, at the first screenshot (or `drawing on`), not before.
        offscreen_ = LoadFrontEnd().OpenPictureRenderer(kScreenshotWidth, kScreenshotHeight,
                                                        Assets().root() / "assets");
    }
    return *offscreen_;
}

void ScriptRunner::Drawing(std::string_view onOrOff) {
    if (onOrOff != "on" && onOrOff != "off") {
        throw ScriptError("drawing: expected on or off, got " + Quote(onOrOff));
    }
    drawing_ = onOrOff == "on";
    if (drawing_) Offscreen();
}

void ScriptRunner::Screenshot(const std::string& file) {
    RunFrame(/*drawn=*/true);
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) throw ScriptError("screenshot: cannot make the folder " + Quote(parent.string()));
    try {
        offscreen_->SavePng(file);
    } catch (const std::exception& e) {
        throw ScriptError(std::string("screenshot: ") + e.what());
    }
}

}  // namespace fd

// Plays a script against a running game, one line at a time: the headless test driver and
// the built-in demo. Each line is a command (see below); blank lines and lines starting with
// '#' are skipped. The run stops at the first bad line or failed expectation, reported as
// "NAME:LINE: message" (NAME is the script's name, LINE counts from 1). The commands are a
// table in ScriptRunner.cpp; a test checks this list and the README's against it.
//
//   frames N                  run N frames
//   wait S                    run frames for S seconds
//   tap PATH                  mouse down on PATH's centre in one frame, up in the next
//   tap PATH until OTHER shown [S]
//                             a tap every 0.2 s until OTHER is shown, failing after S s (10)
//   drag PATH DX DY S         press on PATH's centre, move by DX, DY over S seconds, release
//   touch PATH DX DY S        the same with finger 0 (its touching down is also the any key)
//   key                       a key goes down in the next frame (which runs)
//   clock H                   move the local date and time by H hours (kept over restart)
//   fight-end W LIFE          end the running fight: W (1 or 2) wins, player 1 keeps LIFE
//   restart                   quit, then start again on the same data directory
//   dump [FILE]               the state as one line of JSON, to the output or FILE
//   screenshot FILE           draw the next frame (it runs) into a 540 x 960 PNG
//   drawing on|off            from now on draw every frame the way screenshots are drawn, or
//                             only the screenshots' frames again (as at the start): a
//                             screenshot soon after a screen change then catches the old
//                             screen's picture fading into the new one
//   await PATH shown [S]      run frames until PATH is shown, failing after S s (10)
//   await PATH hidden [S]     run frames until no object PATH names is shown (one that is
//                             gone, its screen taken down, counts as hidden)
//   await screen NAME [S]     run frames until the screen NAME is shown
//   expect PATH shown|hidden
//   expect PATH text TEXT     a label's text, the rest of the line exactly
//   expect PATH value V       a slider's value, within 1e-6
//   expect PATH interactable true|false
//   expect screen NAME        the shown screen (or plain scene)
//   expect gold N             the game manager's wallet
//   expect energy N
//   expect log TEXT           some log line so far contains TEXT
//   expect pref KEY TEXT      the preference KEY holds TEXT (an integer in decimal), the
//                             rest of the line exactly
//   expect pref KEY absent    the preference KEY is not set
//   expect sound NAME         the sound NAME was played by the last command other than an
//                             expect (headless games only)
//   expect url ADDRESS        the address was opened since the game started (headless)
//
// PATH is an object's name or a slash-separated path of names ending at it
// ("player1Card/Zahak"); it must name exactly one live object, or, of several, exactly one
// shown. Pointer positions are canvas coordinates (y up) at the centre of the object's
// world rectangle. "screen", "gold", "energy", "log", "pref", "sound" and "url" after
// expect/await are the keywords above; an object with such a name is reached through its
// parent. A dump that cannot be written (a full disk) fails the run.
//
// Every frame a script runs is one Game::Frame(). When the game quits (its exit button),
// later commands other than restart fail.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Game.h"

namespace fd {

class GameObject;
class PictureRenderer;

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ScriptRunner {
  public:
    static constexpr double kDefaultAwaitSeconds = 10.0;
    // A longer line is refused: a script that is no script (/dev/zero, a binary file) ends
    // at once instead of growing one line without bound.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    // What a front-end does around the script's games and frames (a window draws and shows
    // them); both may be empty.
    struct Hooks {
        // After each game starts (the first one and each restart), before its first frame.
        std::function<void(Game&)> started;
        // After each frame the script runs.
        std::function<void(Game&)> afterFrame;
    };

    // Starts the game. `out` receives dumps without a file; `err` the error of a failed run.
    ScriptRunner(GameOptions options, std::ostream& out, std::ostream& err, Hooks hooks = {});
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs the script to its end or to its first failure. Returns the exit status: 0 when
    // every line ran, 1 after a failure (reported on `err`). The game data found damaged on
    // the way (Game::Frame) is no failure of the script: its AssetError is thrown on.
    int Run(std::istream& script, std::string_view name);
    // The same for a file, or "-" for the standard input; an unreadable file fails with 1.
    int RunFile(const std::string& path);

    // Runs one line. Throws ScriptError with the message (without the name and line).
    void Execute(std::string_view line);
    // Every form of every command, as the list above shows them, in its order.
    static std::vector<std::string> CommandForms();

    // The running game; none after a restart that failed.
    Game* game() { return game_.get(); }
    // Screenshots are drawn offscreen at this size, whatever the window.
    static constexpr int kScreenshotWidth = 540;
    static constexpr int kScreenshotHeight = 960;

  private:
    struct Line;
    struct Command;
    // The commands: name, forms, argument count and handler.
    static const std::vector<Command>& Table();
    void TapLine(const Line& line);
    void DragLine(const Line& line, bool finger);
    void FightEnd(const Line& line);
    void ExpectLine(const Line& line);
    void RunFrames(long long count);
    // One frame; drawn into the offscreen picture when `drawn` or while drawing is on.
    void RunFrame(bool drawn = false);
    Game& Running();
    GameObject& Resolve(std::string_view path);
    void Tap(std::string_view path);
    // Taps `path` again and again until `other` is shown; fails after `seconds`.
    void TapUntil(std::string_view path, std::string_view other, double seconds);
    void Drag(std::string_view path, double dx, double dy, double seconds, bool finger);
    void Await(const std::vector<std::string_view>& args);
    void Expect(const std::vector<std::string_view>& args, std::string_view line);
    void ExpectPref(std::string_view key, std::string_view text);
    void ExpectSound(std::string_view name);
    void ExpectUrl(std::string_view address);
    void Restart();
    void Dump(const std::vector<std::string_view>& args);
    void Screenshot(const std::string& file);
    void Drawing(std::string_view onOrOff);
    // The renderer screenshots are drawn by, loaded with the front-end the first time.
    PictureRenderer& Offscreen();
    void StartGame();

    GameOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    Hooks hooks_;
    // Before the game, so it outlives the engine that may point at it.
    std::unique_ptr<PictureRenderer> offscreen_;
    // Every frame is drawn offscreen (`drawing on`), not only the screenshots'.
    bool drawing_ = false;
    std::unique_ptr<Game> game_;
    // How many audio events the game had when the last command other than an expect began.
    std::size_t soundsBefore_ = 0;
};

}  // namespace fd

// Plays a daily claim, an upgrade, a fuse and a victory in the whole game (a child process),
// kills it just before each step that changes a file, one run per step, starts the game again
// on what the kill left, and checks that the files then hold one of the states the game
// passes through between operations: paid if and only if changed, the reward still due
// unless claimed.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/SaveRecords.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"
#include "support/TempDir.h"

extern char** environ;

namespace fd {
namespace {

constexpr const char* kRewardDueKey = "DailyRewardDue";

struct ChildRun {
    int status = 0;
    std::string out;
};

// Runs the child to its end; its standard output is collected.
ChildRun RunChild(const std::string& mode, long step, const std::string& dir,
                  const std::string& script) {
    std::vector<std::string> args = {FD_SAVE_FAULT_CHILD, mode,  std::to_string(step), dir,
                                     FD_SOURCE_DIR,       script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {-1, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ChildRun run;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) {
        run.out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    if (spawned != 0) return {-1, {}};
    ::waitpid(pid, &run.status, 0);
    return run;
}

bool Exited(const ChildRun& run, int code) {
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == code;
}

// What the player owns, as the files hold it.
struct SaveState {
    GameCurrency wallet;
    std::vector<std::uint8_t> roster;
    bool rewardDue = false;
    bool operator==(const SaveState&) const = default;
};

SaveState ReadState(const std::string& dir) {
    SaveState s;
    s.wallet = DecodeGameCurrency(ReadFile(dir + "/Data.dat"));
    s.roster = ReadFile(dir + "/CharacterData1.dat");
    DecodeCharacterList(s.roster);
    s.rewardDue = PreferenceStore::InDirectory(dir).HasKey(kRewardDueKey);
    return s;
}

std::string Describe(const SaveState& s) {
    const Characters& zahak = DecodeCharacterList(s.roster).characterList.at(0);
    std::ostringstream o;
    o << "gold " << s.wallet.gold << ", energy " << s.wallet.energy << ", Zahak's attack price "
      << zahak.goldNeededToUpgradeAttack << ", fuse level " << zahak.fuseLevel << ", XP "
      << zahak.currentXP << ", reward " << (s.rewardDue ? "due" : "not due");
    return o.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Leftovers of a kill that the next start must have cleared.
std::vector<std::string> Leftovers(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name == "saves.journal") {
            found.push_back(name);
        }
    }
    return found;
}

class SaveKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base = root.path() + "/base";
        std::filesystem::create_directory(base);
        WriteFileDurably(base + "/Data.dat", EncodeGameCurrency({60000, 40}));
        startScript = root.path() + "/start.fds";
        WriteText(startScript, "frames 1\n");
        // After a kill the game starts again and tells what it holds in memory, which must be
        // what the files hold once the start has completed what the kill left.
        memoryDump = root.path() + "/memory.json";
        restartScript = root.path() + "/restart.fds";
        WriteText(restartScript, "frames 1\ndump " + memoryDump + "\n");
        // The first run writes the stock roster and the first-run marker.
        ASSERT_TRUE(Exited(RunChild("count", 0, base, startScript), 0));
    }
    std::string Copy(const std::string& name) {
        const std::string dir = root.path() + "/" + name;
        std::filesystem::remove_all(dir);
        std::filesystem::copy(base, dir, std::filesystem::copy_options::recursive);
        return dir;
    }
    test::TempDir root;
    std::string base;
    std::string startScript;
    std::string restartScript;
    std::string memoryDump;
};

// What the restarted game holds in memory, as its dump gives it.
SaveState MemoryState(const std::string& dumpPath, const SaveState& files) {
    const nlohmann::json dump = nlohmann::json::parse(ReadFile(dumpPath));
    SaveState s = files;  // the roster is not in the dump
    s.wallet = {dump.at("gold").get<std::int32_t>(), dump.at("energy").get<std::int32_t>()};
    s.rewardDue = dump.at("preferences").contains(kRewardDueKey);
    return s;
}

TEST_F(SaveKillTest, EveryKillLeavesAStateBetweenOperations) {
    // The script, and each of its prefixes up to a "# state" mark.
    std::ifstream in(FD_SOURCE_DIR "/tests/core/kill_points.fds");
    std::vector<std::string> prefixes;
    std::string text;
    for (std::string line; std::getline(in, line);) {
        text += line + "\n";
        if (line.starts_with("# state")) prefixes.push_back(text);
    }
    ASSERT_EQ(prefixes.size(), 5u);
    const std::string script = root.path() + "/ops.fds";
    WriteText(script, text);

    // The states between operations, as uninterrupted runs leave them.
    std::vector<SaveState> states = {ReadState(base)};
    for (std::size_t k = 0; k < prefixes.size(); ++k) {
        const std::string dir = Copy("prefix" + std::to_string(k));
        const std::string prefix = root.path() + "/prefix.fds";
        WriteText(prefix, prefixes[k]);
        ASSERT_TRUE(Exited(RunChild("count", 0, dir, prefix), 0)) << prefixes[k];
        states.push_back(ReadState(dir));
    }
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
        ASSERT_NE(states[i], states[i + 1]) << "operation " << i << " changed nothing";
    }
    const ChildRun counted = RunChild("count", 0, Copy("counted"), script);
    ASSERT_TRUE(Exited(counted, 0)) << counted.out;
    const long total = std::stol(counted.out.substr(counted.out.rfind("steps ") + 6));
    ASSERT_GT(total, 40);

    int kills = 0;
    int violations = 0;
    std::size_t reached = 0;
    for (long step = 1; step <= total; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step));
        const std::string dir = Copy("killed");
        const ChildRun killed = RunChild("kill", step, dir, script);
        ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL);
        ++kills;
        ASSERT_TRUE(Exited(RunChild("count", 0, dir, restartScript), 0));
        EXPECT_EQ(Leftovers(dir), std::vector<std::string>{});
        const SaveState after = ReadState(dir);
        if (const SaveState memory = MemoryState(memoryDump, after); !(memory == after)) {
            ++violations;
            ADD_FAILURE() << "the game holds " << Describe(memory) << " but its files "
                          << Describe(after);
        }
        std::size_t found = states.size();
        for (std::size_t i = reached; i < states.size(); ++i) {
            if (states[i] == after) found = i;
        }
        if (found == states.size()) {
            ++violations;
            ADD_FAILURE() << "not a state between operations, nor a later one: " << Describe(after);
            continue;
        }
        reached = found;
    }
    EXPECT_EQ(reached, states.size() - 1) << "the last kills should find every operation done";
    RecordProperty("kills", kills);
    RecordProperty("violations", violations);
    std::cout << "save kill test: " << kills << " kills, " << violations << " violations\n";
}

TEST_F(SaveKillTest, ASaveThatFailsIsToldOnScreenAndTheRunExitsNonZero) {
    const std::string script = FD_SOURCE_DIR "/tests/core/save_failure.fds";
    // The step that creates the upgrade's new roster file: the first roster write of the run.
    const ChildRun counted = RunChild("count", 0, Copy("counted"), script);
    std::istringstream lines(counted.out);
    long step = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" create ") != std::string::npos && line.ends_with("/CharacterData1.dat")) {
            step = std::stol(line.substr(5));
            break;
        }
    }
    ASSERT_GT(step, 0) << counted.out;
    const std::string dir = Copy("failed");
    const ChildRun failed = RunChild("fail", step, dir, script);
    // The run exits 1 for the failed save; every expectation held, or the script would have
    // stopped before its last purchase.
    EXPECT_TRUE(Exited(failed, 1));
    const SaveState s = ReadState(dir);
    EXPECT_EQ(s.wallet.gold, 58000);
    EXPECT_EQ(DecodeCharacterList(s.roster).characterList[0].goldNeededToUpgradeAttack, 4000);
}

}  // namespace
}  // namespace fd

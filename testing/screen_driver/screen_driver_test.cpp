// The driver against a game of its own making: this executable, started as
// `<self> --automation <socket> <seconds>`, answers each command in order, the first only after
// <seconds>, each with a record whose scene names the command it answers ("answer 1", ...).
#include "testing/screen_driver/screen_driver.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {
namespace {

int PlayTheGame(const char* socketPath, double firstDelay) {
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath, sizeof(address.sun_path) - 1);
  if (listener < 0 ||
      ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener, 1) != 0) {
    return 2;
  }
  const int client = ::accept(listener, nullptr, nullptr);
  if (client < 0) return 2;
  std::string input;
  int answered = 0;
  char buffer[4096];
  while (true) {
    const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    input.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
      const base::ScreenCommand command = base::ScreenCommand::FromJson(input.substr(0, end));
      input.erase(0, end + 1);
      if (++answered == 1) std::this_thread::sleep_for(std::chrono::duration<double>(firstDelay));
      base::ScreenReply reply;
      reply.frame = answered;
      reply.record = base::ScreenRecord();
      reply.record->scene = "answer " + std::to_string(answered);
      const std::string line = reply.ToJson() + "\n";
      if (::send(client, line.data(), line.size(), MSG_NOSIGNAL) < 0) return 2;
      if (command.op == base::ScreenCommand::Op::Close) return 0;
    }
  }
  return 0;
}

GameStart LateGame(double firstDelay) {
  GameStart start;
  start.name = "driver-late-answer";
  start.executable = std::filesystem::read_symlink("/proc/self/exe");
  start.args = {std::to_string(firstDelay)};
  start.ownDisplay = false;
  start.answerSlack = 0.2;
  return start;
}

// A command given up on is answered late; that answer is not taken for the next command's, so the
// failed step's shot and every step after it get their own answers. The failure says what the
// game did meanwhile.
TEST(ScreenDriverTest, ALateAnswerOfAFailedStepIsNotTakenForTheNextOne) {
  ScreenDriver game(LateGame(1.0));
  try {
    game.WaitUntilStill(10, 0.1);
    FAIL() << "an answer that came after the step's time was taken for it";
  } catch (const ScreenDriverError& e) {
    // The game slept through it, and the failure says so.
    EXPECT_NE(std::string_view(e.what()).find("an answer within 0.3 s (meanwhile the game's main "
                                              "thread ran "),
              std::string_view::npos)
        << e.what();
    EXPECT_NE(std::string_view(e.what()).find("it is asleep)"), std::string_view::npos) << e.what();
  }
  // Answer 1 is the wait's, 2 its failure's shot.
  EXPECT_EQ(game.Record().scene, "answer 3");
  EXPECT_EQ(game.Record().scene, "answer 4");
}

}  // namespace
}  // namespace testing_support

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--automation") {
    return testing_support::PlayTheGame(argv[2], std::atof(argv[3]));
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#pragma once

// What the local services keep: accounts, the codes sent to phones, the account service's login
// tokens, the online service's sessions, profiles and challenge results, in one SQLite database
// in the services' folder. Every change a request makes is one transaction, committed before the
// request is answered (Transaction), so that a service killed mid-request loses nothing it has
// confirmed. Passwords are kept as salted PBKDF2 hashes (PasswordHash), tokens as their SHA-256
// digests: the database holds no secret a reader could replay. Every statement is prepared with
// bound parameters.
//
//   ServiceStore store(folder / "services.db");
//   ServiceStore::Transaction t(store);
//   const Account a = store.CreateAccount("ada", "secret", AccountKind::Named);
//   const std::string token = store.IssueLoginToken(a.sid);
//   t.Commit();
//
// Not thread-safe: the services serve one request at a time on it (LocalServices holds a lock).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace services {

class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

enum class AccountKind { Named, Phone, Guest };

struct Account {
  int64_t id = 0;
  // The account service's account number (its "sid"), a decimal text.
  std::string sid;
  std::string username;
  AccountKind kind = AccountKind::Named;
  bool hasPassword = false;
  // The phone bound to it; empty: none.
  std::string phone;
  // The identity card bound to it ("realName", "idCard"); empty: none.
  std::string realName;
  std::string idCard;
};

struct ChallengeResult {
  int64_t accountId = 0;
  std::string name;
  int32_t challengeId = 0;
  int64_t profit = 0;
  int64_t postedAt = 0;
  // The played command log as posted (the game's encoded text).
  std::string commands;
  // The result's own number (its ranking entry), set when read.
  int64_t entryId = 0;
};

// An online campaign's member: its seat (slot position), the round it plays, its money, its
// place among those who finished the last round (0 while it plays), the loan units it took in
// the round it plays (charged back with the round's result), the shop items it bought (a JSON
// list of their ids) and its card game of the round (a JSON record; empty: none dealt).
struct CampaignMember {
  int64_t accountId = 0;
  int32_t slot = 0;
  int32_t round = 1;
  int64_t money = 0;
  int32_t finished = 0;
  int32_t loanUnits = 0;
  std::string owned = "[]";
  std::string cardGame;
};

// What an account asked to join a campaign answered; a member who left before the start counts
// as one who declined.
enum class InviteAnswer : int32_t { kPending = 0, kAccepted = 1, kDeclined = 2 };

struct CampaignInvite {
  int64_t accountId = 0;
  InviteAnswer answer = InviteAnswer::kPending;
};

struct CampaignRecord {
  int64_t id = 0;
  // The creation record as the game posted it.
  std::string settings;
  int64_t createdAt = 0;
  // By seat.
  std::vector<CampaignMember> members;
  // Those asked to join, in the order they were asked (none in a campaign whose members were
  // all seated when it was made).
  std::vector<CampaignInvite> invites;
};

// A member's booked level result: its booking number in the campaign (1, 2, ... in the order
// they were booked; the level number the game asks for is the round, see CampaignAnswers), the
// round it was played in, the member's money after it, and the played command log.
struct CampaignResult {
  int32_t level = 0;
  int64_t accountId = 0;
  int32_t slot = 0;
  int32_t round = 0;
  int64_t money = 0;
  int64_t profit = 0;
  std::string commands;
};

// A member's list of bids in a round's stage auction, as it sent it (a JSON list), with its
// money before the list was charged.
struct CampaignBids {
  int64_t accountId = 0;
  int32_t slot = 0;
  int64_t money = 0;
  std::string bids;
};

class ServiceStore {
 public:
  // Opens (creates) the database and its tables. Throws StoreError.
  explicit ServiceStore(const std::filesystem::path& file);
  ~ServiceStore();
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;

  // One request's changes: begun at construction, rolled back unless committed.
  class Transaction {
   public:
    explicit Transaction(ServiceStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

   private:
    ServiceStore& store_;
    bool done_ = false;
  };

  // ---- Accounts ----
  // A new account; a password may be empty (none set). Throws StoreError when the name is taken.
  Account CreateAccount(const std::string& username, const std::string& password, AccountKind kind);
  std::optional<Account> FindByName(const std::string& username);
  std::optional<Account> FindBySid(const std::string& sid);
  std::optional<Account> FindByPhone(const std::string& phone);
  bool CheckPassword(const Account& account, const std::string& password);
  void SetPassword(const Account& account, const std::string& password);
  void BindPhone(const Account& account, const std::string& phone);
  void BindIdentity(const Account& account, const std::string& realName, const std::string& idCard);
  // A guest becomes a named account under a new name (and password, when one is given).
  void Rename(const Account& account, const std::string& username, AccountKind kind);

  // ---- Codes sent to phones ----
  // A fresh six-digit code for (phone, kind), replacing an earlier one.
  std::string IssueCode(const std::string& phone, const std::string& kind);
  // The code matches the one issued for (phone, kind) within its lifetime; used up either way
  // only when it matches.
  bool TakeCode(const std::string& phone, const std::string& kind, const std::string& code);

  // ---- Tokens ----
  // The account service's login token of an account (one per account: a new one replaces it).
  // It serves the SDK's sign-in checks and the game's online sign-in for kLoginTokenSeconds
  // after it was issued; each check by the SDK issues the next, so a player who starts the game
  // within that time stays signed in.
  static constexpr int64_t kLoginTokenSeconds = 30 * 24 * 3600;
  std::string IssueLoginToken(const std::string& sid);
  bool CheckLoginToken(const std::string& sid, const std::string& token, int64_t now = Now());
  // The online service's session of an account, valid until `expiresAt`; SessionAccount answers
  // the account of a token that is still valid.
  void StoreSession(int64_t accountId, const std::string& token, int64_t expiresAt);
  std::optional<int64_t> SessionAccount(const std::string& token, int64_t now);

  // ---- Play time ----
  // The time an account played in its current period, as its heartbeats tell it: each beat adds
  // the time since the account's last beat or sign-in, at most kMaxBeatSeconds (the SDK beats
  // every ten minutes: a longer gap was time away). A period lasts kPlayPeriodSeconds from the
  // first sign-in or beat after the last one ended; a new one starts with nothing counted.
  static constexpr int64_t kPlayPeriodSeconds = 15 * 24 * 3600;
  static constexpr int64_t kMaxBeatSeconds = 600;
  // A sign-in: the next beat counts from here, unless a beat came within kMaxBeatSeconds.
  void MarkPlayStart(int64_t accountId, int64_t now = Now());
  // A beat; answers the time counted in the period with it.
  int64_t CountHeartbeat(int64_t accountId, int64_t now = Now());
  int64_t PlayTimeCounted(int64_t accountId, int64_t now = Now());

  // ---- Online data ----
  void PutProfile(int64_t accountId, const std::string& bytes);
  std::optional<std::string> Profile(int64_t accountId);
  // A result replaces the account's earlier one in the challenge when it is better.
  void PostResult(const ChallengeResult& result);
  // The challenge's ranking, best first.
  std::vector<ChallengeResult> Ranking(int32_t challengeId, int32_t offset, int32_t count);
  std::optional<ChallengeResult> OwnResult(int32_t challengeId, int64_t accountId,
                                           int32_t* rank = nullptr);
  int64_t RankingSize(int32_t challengeId);
  // The command log of a ranking entry of the challenge.
  std::optional<std::string> ResultCommands(int32_t challengeId, int64_t entryId);
  std::optional<std::string> OnlineName(int64_t accountId);
  void SetOnlineName(int64_t accountId, const std::string& name);
  bool OnlineNameTaken(const std::string& name, int64_t exceptAccount);
  // The game's own name-and-password accounts: the game sends the SHA-512 digest of password and
  // salt, which is kept as any password is (PasswordHash), and the salt it chose beside it.
  // Throws StoreError when the name is taken.
  Account CreateGameAccount(const std::string& name, const std::string& digest,
                            const std::string& salt);
  std::optional<std::string> GameAccountSalt(const std::string& name);
  // The account the game shows by this name (its online name, else its user name).
  std::optional<int64_t> AccountByOnlineName(const std::string& name);

  // ---- Friends ----
  std::vector<int64_t> FriendsOf(int64_t accountId);
  bool AreFriends(int64_t a, int64_t b);
  void AddFriends(int64_t a, int64_t b);
  void RemoveFriends(int64_t a, int64_t b);
  // The requests made to the account, and those it made; by account, oldest first.
  std::vector<int64_t> FriendRequestsTo(int64_t accountId);
  std::vector<int64_t> FriendRequestsFrom(int64_t accountId);
  void AddFriendRequest(int64_t from, int64_t to);
  // Whether there was one.
  bool RemoveFriendRequest(int64_t from, int64_t to);
  // Up to `limit` accounts other than `except` whose chosen name (the online name, else the
  // user name of a named account) holds the text in any ASCII letter case, by account.
  std::vector<int64_t> SearchChosenNames(const std::string& text, int64_t except, int32_t limit);

  // ---- Online campaigns ----
  // A new campaign of the accounts, seated in that order, each in round 1 with the start money,
  // and the invited accounts asked to join it; answers its id.
  int64_t CreateCampaign(const std::string& settings, int64_t startMoney,
                         const std::vector<int64_t>& accounts,
                         const std::vector<int64_t>& invited = {});
  // The campaigns that ask the account to join and have no answer from it, oldest first.
  std::vector<int64_t> CampaignsInviting(int64_t accountId);
  // The account's answer: accepted seats it after the members (round 1, the start money);
  // declined takes it out of the members when it was one.
  void AnswerCampaignInvite(int64_t campaignId, int64_t accountId, InviteAnswer answer,
                            int64_t startMoney);
  // Those still asked get no more say: as declined.
  void CloseCampaignInvites(int64_t campaignId);
  std::optional<CampaignRecord> Campaign(int64_t id);
  // The campaigns the account is a member of, oldest first.
  std::vector<int64_t> CampaignsOf(int64_t accountId);
  // Books the result (its booking number is the next one; `level` is ignored) and moves the member
  // on to the next round with the result's money, no loan units and the given finishing place;
  // answers the level number.
  int32_t AddCampaignResult(int64_t campaignId, const CampaignResult& result, int32_t finished);
  // Every member's results of the round, in booking order.
  std::vector<CampaignResult> CampaignResultsOfRound(int64_t campaignId, int32_t round);
  std::optional<CampaignResult> LastCampaignResultOf(int64_t campaignId, int64_t accountId);
  int32_t CampaignResultCount(int64_t campaignId);
  // The member's money and loan units of the round it plays, after a loan taken or repaid.
  void SetCampaignPurse(int64_t campaignId, int64_t accountId, int64_t money, int32_t loanUnits);
  // The member's money and shop items, after a purchase.
  void SetCampaignOwned(int64_t campaignId, int64_t accountId, int64_t money,
                        const std::string& owned);
  // The member's money and card game, after a card is turned.
  void SetCampaignCardGame(int64_t campaignId, int64_t accountId, int64_t money,
                           const std::string& cardGame);

  // A round's stage-auction lists: one a member, kept as sent.
  void AddCampaignBids(int64_t campaignId, int32_t round, const CampaignBids& bids);
  std::vector<CampaignBids> CampaignBidsOf(int64_t campaignId, int32_t round);

  // ---- The account screen's notices ----
  // A notice for the account: its record as the notice list carries it (its id is the store's);
  // answers that id.
  struct Notice {
    int32_t id = 0;
    std::string body;  // JSON
  };
  int32_t AddNotice(int64_t accountId, const std::string& body);
  // The account's notices, oldest first.
  std::vector<Notice> NoticesOf(int64_t accountId);

  // Current time in seconds since 1970 (tests move it).
  static int64_t Now();

 private:
  class Statement;
  void Execute(const char* sql);
  // Columns newer than the database's tables.
  void AddMissingColumns();
  Account ReadAccount(Statement& s);
  struct PlayTime {
    int64_t periodStart = 0;
    int64_t counted = 0;
    // The last beat or sign-in; 0: none in the period.
    int64_t lastSeen = 0;
  };
  PlayTime ReadPlayTime(int64_t accountId, int64_t now);
  void WritePlayTime(int64_t accountId, const PlayTime& time);

  sqlite3* db_ = nullptr;
};

}  // namespace services

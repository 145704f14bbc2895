/*
 * Keeps accounts, codes, tokens, play time, rankings, friends and online campaigns in one SQLite
 * database over a single connection. The constructor opens the file, applies the schema and adds
 * columns an older file lacks, so the methods can rely on the tables. A query is a short-lived
 * Statement: its values are bound in the order of the question marks, then it is stepped, and
 * failures come out as StoreError. Methods that write several rows open no transaction themselves;
 * a caller who needs all or nothing holds a Transaction around them. Passwords are stored as
 * salted hashes, login and session tokens as digests.
 */
#include "services/service_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

#include "services/password_hash.h"

namespace services {
namespace {

// A code sent to a phone serves for ten minutes.
constexpr int64_t kCodeLifetimeSeconds = 600;

// The name other players see: the one the player chose, else the account's own. A phone
// account's own name is its number, which is shown masked as the SDK shows it (138****1111).
std::string ShownName(const std::string& onlineName, const std::string& username, int64_t kind) {
  if (!onlineName.empty()) return onlineName;
  if (kind != static_cast<int64_t>(AccountKind::Phone)) return username;
  // A phone name shows its first three characters from a length of eight on, so that at least one
  // stays hidden: "12345678" becomes "123****5678", while the seven of "1234567" become
  // "****4567".
  const std::size_t kept = std::min<std::size_t>(4, username.size());
  const std::string head = username.size() >= 8 ? username.substr(0, 3) : std::string();
  return head + "****" + username.substr(username.size() - kept);
}

// Runs at every opening, and IF NOT EXISTS leaves present tables as they are. A column added here
// therefore does not reach an existing file unless AddMissingColumns adds it too. The primary keys
// also carry behaviour: the INSERT OR REPLACE, OR IGNORE and ON CONFLICT statements below depend
// on them.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sid TEXT NOT NULL UNIQUE,
  username TEXT NOT NULL UNIQUE,
  kind INTEGER NOT NULL,
  password TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  real_name TEXT NOT NULL DEFAULT '',
  id_card TEXT NOT NULL DEFAULT '',
  online_name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS codes (
  phone TEXT NOT NULL, kind TEXT NOT NULL, code TEXT NOT NULL, issued_at INTEGER NOT NULL,
  PRIMARY KEY (phone, kind));
CREATE TABLE IF NOT EXISTS login_tokens (
  sid TEXT PRIMARY KEY, digest TEXT NOT NULL, issued_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
  digest TEXT PRIMARY KEY, account INTEGER NOT NULL, expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS profiles (
  account INTEGER PRIMARY KEY, data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS results (
  account INTEGER NOT NULL, challenge INTEGER NOT NULL, profit INTEGER NOT NULL,
  posted_at INTEGER NOT NULL, commands TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (account, challenge));
CREATE TABLE IF NOT EXISTS game_accounts (
  account INTEGER PRIMARY KEY, salt TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS campaigns (
  id INTEGER PRIMARY KEY, settings TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS campaign_members (
  campaign INTEGER NOT NULL, slot INTEGER NOT NULL, account INTEGER NOT NULL,
  round INTEGER NOT NULL, money INTEGER NOT NULL, finished INTEGER NOT NULL DEFAULT 0,
  loan_units INTEGER NOT NULL DEFAULT 0, owned TEXT NOT NULL DEFAULT '[]',
  card_game TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (campaign, slot), UNIQUE (campaign, account));
CREATE TABLE IF NOT EXISTS campaign_results (
  campaign INTEGER NOT NULL, level INTEGER NOT NULL, account INTEGER NOT NULL,
  slot INTEGER NOT NULL, round INTEGER NOT NULL, money INTEGER NOT NULL,
  profit INTEGER NOT NULL, commands TEXT NOT NULL,
  PRIMARY KEY (campaign, level));
CREATE TABLE IF NOT EXISTS friends (
  a INTEGER NOT NULL, b INTEGER NOT NULL, since INTEGER NOT NULL, PRIMARY KEY (a, b));
CREATE TABLE IF NOT EXISTS friend_requests (
  sender INTEGER NOT NULL, receiver INTEGER NOT NULL, sent_at INTEGER NOT NULL,
  PRIMARY KEY (sender, receiver));
CREATE TABLE IF NOT EXISTS campaign_invites (
  campaign INTEGER NOT NULL, account INTEGER NOT NULL, position INTEGER NOT NULL,
  answer INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (campaign, account));
CREATE TABLE IF NOT EXISTS play_time (
  account INTEGER PRIMARY KEY, period_start INTEGER NOT NULL, counted INTEGER NOT NULL,
  last_seen INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS campaign_bids (
  campaign INTEGER NOT NULL, round INTEGER NOT NULL, account INTEGER NOT NULL,
  slot INTEGER NOT NULL, money INTEGER NOT NULL, bids TEXT NOT NULL,
  PRIMARY KEY (campaign, round, account));
CREATE TABLE IF NOT EXISTS notices (
  id INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER NOT NULL, body TEXT NOT NULL);
)sql";

// Online campaign ids start here: they are also the game's save slot numbers of the campaign,
// and stay clear of the slots of its offline games.
constexpr int64_t kFirstCampaignId = 1001;

// The first account number handed out; the numbers go up from here.
constexpr int64_t kFirstSid = 100001;

}  // namespace

// Owns one prepared statement and finalizes it at the end of its scope. Each Bind fills the next
// question mark and returns the statement for chaining. There is no reset, so a query that runs
// again, as in the loops below, takes a new Statement.
class ServiceStore::Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // When this throws, the destructor does not run; nothing leaks, since SQLite sets the
    // statement to null if preparing fails.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail("prepare");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(std::string_view text) {
    // SQLite numbers parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes it
    // copy the text at once, so temporaries such as std::to_string(sid) may be bound.
    if (sqlite3_bind_text(stmt_, ++bound_, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
      Fail("bind");
    }
    return *this;
  }
  // Keeps the bytes as a blob, zero bytes included. An empty std::string still has a non-null
  // pointer, so it is stored as a blob of length zero, not as NULL, which the profiles table
  // refuses.
  Statement& BindBlob(std::string_view bytes) {
    if (sqlite3_bind_blob(stmt_, ++bound_, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
      Fail("bind");
    }
    return *this;
  }
  Statement& Bind(int64_t value) {
    if (sqlite3_bind_int64(stmt_, ++bound_, value) != SQLITE_OK) Fail("bind");
    return *this;
  }
  // True while a row is there.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // A broken UNIQUE, primary key or NOT NULL rule gets its own wording, apart from failures of
    // the database itself; both are StoreError.
    if (rc == SQLITE_CONSTRAINT) throw StoreError(std::string("refused: ") + sqlite3_errmsg(db_));
    Fail("step");
    return false;
  }
  // Steps to the end and drops any rows. A write takes effect through stepping, so a statement
  // that is bound but not run changes nothing.
  void Run() {
    while (Step()) {
    }
  }
  // Columns count from 0, unlike parameters. The size is asked after the text because fetching the
  // text may convert the value and change its length. NULL reads as an empty string.
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
  }
  // SQLite returns a null pointer for a blob of length zero as well as for NULL; both become an
  // empty string here.
  std::string Blob(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
  }
  // NULL reads as 0, which CreateAccount relies on when the table is empty.
  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  // sqlite3_errmsg tells of the latest call on the connection, so this has to run before any other
  // call is made on it.
  [[noreturn]] void Fail(const char* what) const {
    throw StoreError(std::string("the services' database: ") + what + ": " + sqlite3_errmsg(db_));
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int bound_ = 0;
};

// Leaves a ready database or throws StoreError with the connection closed. The destructor does not
// run for a constructor that throws, so each failing path closes the handle itself.
ServiceStore::ServiceStore(const std::filesystem::path& file) {
  // Owner-only from the start (SQLite gives its journal files the database's mode).
  if (const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails. The message is copied first
    // because closing the handle ends its life.
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError("the services' database " + file.string() + " does not open: " + why);
  }
  // A lock held by another connection is waited for up to 5 seconds before the call fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  try {
    // The write-ahead log with full syncs: a committed transaction is on disk when the commit
    // returns, whatever happens to the process next.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute("PRAGMA foreign_keys=ON");
    Execute(kSchema);
    // Comes after the schema, because it alters campaign_members and that table has to exist by
    // then.
    AddMissingColumns();
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

ServiceStore::~ServiceStore() { sqlite3_close(db_); }

// SQLite has no "ADD COLUMN IF NOT EXISTS", so each column is looked up in the table's description
// first. A database fresh from kSchema has all of them and is left alone. The types and defaults
// here have to agree with kSchema, or old and new files would behave differently.
void ServiceStore::AddMissingColumns() {
  // A database made before the members' loans, purchases and card games were kept: they start
  // at none.
  struct Column {
    const char* name;
    const char* add;
  };
  static constexpr Column kMemberColumns[] = {
      {"loan_units",
       "ALTER TABLE campaign_members ADD COLUMN loan_units INTEGER NOT NULL DEFAULT 0"},
      {"owned", "ALTER TABLE campaign_members ADD COLUMN owned TEXT NOT NULL DEFAULT '[]'"},
      {"card_game", "ALTER TABLE campaign_members ADD COLUMN card_game TEXT NOT NULL DEFAULT ''"},
  };
  for (const Column& column : kMemberColumns) {
    Statement columns(db_, "SELECT 1 FROM pragma_table_info('campaign_members') WHERE name = ?");
    columns.Bind(std::string(column.name));
    if (!columns.Step()) Execute(column.add);
  }
}

// Runs SQL that has no parameters and whose rows do not matter. The error text is allocated by
// SQLite, so it is copied and then freed before the throw.
void ServiceStore::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw StoreError("the services' database: " + why);
  }
}

ServiceStore::Transaction::Transaction(ServiceStore& store) : store_(store) {
  // IMMEDIATE takes the write lock at the start, so no other connection can write between a read
  // and the write that depends on it. Transactions do not nest: a second BEGIN on this connection
  // fails with StoreError.
  store_.Execute("BEGIN IMMEDIATE");
}

// Undoes the work unless Commit has finished, so leaving the scope by an exception or an early
// return rolls back. The error is caught because an exception leaving a destructor ends the
// program.
ServiceStore::Transaction::~Transaction() {
  if (done_) return;
  try {
    store_.Execute("ROLLBACK");
  } catch (const StoreError&) {
    // Nothing to roll back once SQLite has done it itself.
  }
}

void ServiceStore::Transaction::Commit() {
  store_.Execute("COMMIT");
  // Set after COMMIT has succeeded; if COMMIT throws, the destructor still tries to roll back.
  done_ = true;
}

// Whole seconds since the Unix epoch by the system clock, which can be set back; ReadPlayTime
// allows for that.
int64_t ServiceStore::Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

namespace {
// ReadAccount reads these columns by position, so the two have to change together. The password
// comes out as a yes or no, so the hash does not travel in an Account.
constexpr const char* kAccountColumns =
    "SELECT id, sid, username, kind, password != '', phone, real_name, id_card FROM accounts ";
}

// The statement has to stand on a row, so callers step it first.
Account ServiceStore::ReadAccount(Statement& s) {
  Account a;
  a.id = s.Int(0);
  a.sid = s.Text(1);
  a.username = s.Text(2);
  const int64_t kind = s.Int(3);
  // Written with the bare numbers 1 and 2, while inserts cast the enum; renumbering AccountKind
  // would need a change here too. Other numbers read as Named.
  a.kind = kind == 1 ? AccountKind::Phone : kind == 2 ? AccountKind::Guest : AccountKind::Named;
  a.hasPassword = s.Int(4) != 0;
  a.phone = s.Text(5);
  a.realName = s.Text(6);
  a.idCard = s.Text(7);
  return a;
}

// Gives the new account the next number and returns it as read back from the database. An empty
// password is stored as an empty text, which CheckPassword refuses for every input, so such an
// account has no password sign-in until SetPassword.
Account ServiceStore::CreateAccount(const std::string& username, const std::string& password,
                                    AccountKind kind) {
  // Gives a clear message for a taken name; the UNIQUE rule on username still stands behind it for
  // a name added in between.
  if (FindByName(username)) throw StoreError("the name " + username + " is taken");
  int64_t sid = kFirstSid;
  {
    // The numbers are stored as text, where "99999" would sort above "100001", so they are
    // compared as integers. With no accounts MAX is NULL, read as 0, and the number stays 100001;
    // with 100007 as the highest, the next is 100008.
    Statement s(db_, "SELECT MAX(CAST(sid AS INTEGER)) FROM accounts");
    if (s.Step() && s.Int(0) >= kFirstSid) sid = s.Int(0) + 1;
  }
  Statement insert(db_,
                   "INSERT INTO accounts (sid, username, kind, password, created_at) "
                   "VALUES (?, ?, ?, ?, ?)");
  insert.Bind(std::to_string(sid))
      .Bind(username)
      .Bind(static_cast<int64_t>(kind))
      .Bind(password.empty() ? std::string() : PasswordHash::Make(password))
      .Bind(Now())
      .Run();
  // Read back for the row id that the database assigned; the row was just inserted, so the
  // optional holds a value.
  return *FindBySid(std::to_string(sid));
}

std::optional<Account> ServiceStore::FindByName(const std::string& username) {
  Statement s(db_, (std::string(kAccountColumns) + "WHERE username = ?").c_str());
  s.Bind(username);
  if (!s.Step()) return std::nullopt;
  return ReadAccount(s);
}

std::optional<Account> ServiceStore::FindBySid(const std::string& sid) {
  Statement s(db_, (std::string(kAccountColumns) + "WHERE sid = ?").c_str());
  s.Bind(sid);
  if (!s.Step()) return std::nullopt;
  return ReadAccount(s);
}

std::optional<Account> ServiceStore::FindByPhone(const std::string& phone) {
  // Accounts without a phone hold an empty text in that column, so an empty search would find the
  // first of them.
  if (phone.empty()) return std::nullopt;
  // The phone column is not unique: several accounts may hold one number, and the oldest, with the
  // lowest id, is the one returned.
  Statement s(db_, (std::string(kAccountColumns) + "WHERE phone = ? ORDER BY id").c_str());
  s.Bind(phone);
  if (!s.Step()) return std::nullopt;
  return ReadAccount(s);
}

// Reads the hash afresh, since Account carries just the flag. A missing account and an account
// without a password both give false.
bool ServiceStore::CheckPassword(const Account& account, const std::string& password) {
  Statement s(db_, "SELECT password FROM accounts WHERE id = ?");
  s.Bind(account.id);
  if (!s.Step()) return false;
  const std::string stored = s.Text(0);
  return !stored.empty() && PasswordHash::Matches(stored, password);
}

void ServiceStore::SetPassword(const Account& account, const std::string& password) {
  Statement s(db_, "UPDATE accounts SET password = ? WHERE id = ?");
  s.Bind(PasswordHash::Make(password)).Bind(account.id).Run();
}

void ServiceStore::BindPhone(const Account& account, const std::string& phone) {
  Statement s(db_, "UPDATE accounts SET phone = ? WHERE id = ?");
  s.Bind(phone).Bind(account.id).Run();
}

void ServiceStore::BindIdentity(const Account& account, const std::string& realName,
                                const std::string& idCard) {
  Statement s(db_, "UPDATE accounts SET real_name = ?, id_card = ? WHERE id = ?");
  s.Bind(realName).Bind(idCard).Bind(account.id).Run();
}

// The name has to be free: the UNIQUE rule on username makes a taken one fail with StoreError. The
// row's id and sid stay the same, so whatever refers to them still fits.
void ServiceStore::Rename(const Account& account, const std::string& username, AccountKind kind) {
  Statement s(db_, "UPDATE accounts SET username = ?, kind = ? WHERE id = ?");
  s.Bind(username).Bind(static_cast<int64_t>(kind)).Bind(account.id).Run();
}

// Six random bytes are 12 hex digits, a 48-bit number that fits uint64_t; its remainder by
// 1,000,000 gives the code.
std::string ServiceStore::IssueCode(const std::string& phone, const std::string& kind) {
  // Six decimal digits from the random generator.
  const uint64_t value = std::stoull(RandomHex(6), nullptr, 16) % 1000000;
  std::string code = std::to_string(value);
  // Keeps leading zeros, so the code has six characters every time: 4217 becomes "004217".
  code.insert(0, 6 - code.size(), '0');
  // Phone and kind form the key, so a new code replaces the earlier one of the same kind, and
  // codes of other kinds stay valid.
  Statement s(db_, "INSERT OR REPLACE INTO codes (phone, kind, code, issued_at) VALUES (?,?,?,?)");
  s.Bind(phone).Bind(kind).Bind(code).Bind(Now()).Run();
  return code;
}

bool ServiceStore::TakeCode(const std::string& phone, const std::string& kind,
                            const std::string& code) {
  Statement s(db_, "SELECT code, issued_at FROM codes WHERE phone = ? AND kind = ?");
  s.Bind(phone).Bind(kind);
  // A code aged exactly 600 seconds still passes and one of 601 does not. The empty code is
  // refused before any comparison.
  if (!s.Step() || code.empty() || s.Text(0) != code || Now() - s.Int(1) > kCodeLifetimeSeconds) {
    return false;
  }
  // The row goes once the code is accepted, so a code works one time; a refused attempt leaves it
  // in place.
  Statement drop(db_, "DELETE FROM codes WHERE phone = ? AND kind = ?");
  drop.Bind(phone).Bind(kind).Run();
  return true;
}

// The table keeps the digest, so the returned text cannot be read back later. The row is keyed by
// sid: an account has one login token, and a new one ends the one before.
std::string ServiceStore::IssueLoginToken(const std::string& sid) {
  std::string token = RandomHex(24);
  Statement s(db_, "INSERT OR REPLACE INTO login_tokens (sid, digest, issued_at) VALUES (?,?,?)");
  s.Bind(sid).Bind(Sha256Hex(token)).Bind(Now()).Run();
  return token;
}

bool ServiceStore::CheckLoginToken(const std::string& sid, const std::string& token, int64_t now) {
  if (token.empty()) return false;
  Statement s(db_, "SELECT digest, issued_at FROM login_tokens WHERE sid = ?");
  s.Bind(sid);
  // Digests are compared, not the tokens. The token stays usable after a check, and ends once its
  // age reaches kLoginTokenSeconds exactly.
  return s.Step() && SameSecret(s.Text(0), Sha256Hex(token)) && s.Int(1) > now - kLoginTokenSeconds;
}

// Keyed by the token's digest, not by the account, so one account can hold several sessions at a
// time, each with its own end.
void ServiceStore::StoreSession(int64_t accountId, const std::string& token, int64_t expiresAt) {
  Statement s(db_, "INSERT OR REPLACE INTO sessions (digest, account, expires_at) VALUES (?,?,?)");
  s.Bind(Sha256Hex(token)).Bind(accountId).Bind(expiresAt).Run();
}

std::optional<int64_t> ServiceStore::SessionAccount(const std::string& token, int64_t now) {
  if (token.empty()) return std::nullopt;
  Statement s(db_, "SELECT account, expires_at FROM sessions WHERE digest = ?");
  s.Bind(Sha256Hex(token));
  // A session ends at expires_at itself: with an end of 5000, a call at 4999 finds the account and
  // one at 5000 does not. The expired row is left in the table.
  if (!s.Step() || s.Int(1) <= now) return std::nullopt;
  return s.Int(0);
}

// Gives the play time as it stands at `now`, beginning a new period in memory where needed.
// Nothing is written here; MarkPlayStart and CountHeartbeat store the result themselves.
ServiceStore::PlayTime ServiceStore::ReadPlayTime(int64_t accountId, int64_t now) {
  Statement s(db_, "SELECT period_start, counted, last_seen FROM play_time WHERE account = ?");
  s.Bind(accountId);
  PlayTime time;
  if (s.Step()) time = PlayTime{s.Int(0), s.Int(1), s.Int(2)};
  // A period that has ended (or one that has not begun: the clock was set back) starts anew.
  if (time.periodStart == 0 || now < time.periodStart ||
      now - time.periodStart >= kPlayPeriodSeconds) {
    // A last-seen time of 0 means no sign-in or beat in this period yet, so the gap that spans the
    // old and the new period is not counted in either.
    time = PlayTime{now, 0, 0};
  }
  return time;
}

void ServiceStore::WritePlayTime(int64_t accountId, const PlayTime& time) {
  Statement s(db_,
              "INSERT OR REPLACE INTO play_time (account, period_start, counted, last_seen) "
              "VALUES (?,?,?,?)");
  s.Bind(accountId).Bind(time.periodStart).Bind(time.counted).Bind(time.lastSeen).Run();
}

// Sets where counting begins at a sign-in. The time since an older beat is dropped without being
// counted, because the player was away.
void ServiceStore::MarkPlayStart(int64_t accountId, int64_t now) {
  PlayTime time = ReadPlayTime(accountId, now);
  // A sign-in soon after a beat changes nothing: the next beat counts from that beat.
  if (time.lastSeen != 0 && now >= time.lastSeen && now - time.lastSeen <= kMaxBeatSeconds) return;
  time.lastSeen = now;
  WritePlayTime(accountId, time);
}

// Adds the time since the last beat and returns the period's total. A first beat with no sign-in
// before it adds nothing and serves as the starting point.
int64_t ServiceStore::CountHeartbeat(int64_t accountId, int64_t now) {
  PlayTime time = ReadPlayTime(accountId, now);
  if (time.lastSeen != 0 && now > time.lastSeen) {
    // The cap means a long silence between two beats adds at most kMaxBeatSeconds. When the clock
    // has gone back the gap is skipped, and counting goes on from the new time.
    time.counted += std::min(now - time.lastSeen, kMaxBeatSeconds);
  }
  time.lastSeen = now;
  WritePlayTime(accountId, time);
  return time.counted;
}

// Reads without writing: once a period has ended this gives 0, although the old row stays until
// the next sign-in or beat replaces it.
int64_t ServiceStore::PlayTimeCounted(int64_t accountId, int64_t now) {
  return ReadPlayTime(accountId, now).counted;
}

void ServiceStore::PutProfile(int64_t accountId, const std::string& bytes) {
  Statement s(db_, "INSERT OR REPLACE INTO profiles (account, data) VALUES (?, ?)");
  s.Bind(accountId).BindBlob(bytes).Run();
}

// No value means that no profile was ever put; an empty string is a profile that was stored empty.
std::optional<std::string> ServiceStore::Profile(int64_t accountId) {
  Statement s(db_, "SELECT data FROM profiles WHERE account = ?");
  s.Bind(accountId);
  if (!s.Step()) return std::nullopt;
  return s.Blob(0);
}

// Keeps an account's best result for each challenge. After 500, another 500 changes nothing and
// the earlier posting time stands, which matters for ties; 501 replaces profit, time and commands
// together, so the commands belong to the profit shown. The row is updated in place and keeps its
// rowid, which serves as the entry id.
void ServiceStore::PostResult(const ChallengeResult& result) {
  Statement s(db_,
              "INSERT INTO results (account, challenge, profit, posted_at, commands) "
              "VALUES (?,?,?,?,?) ON CONFLICT (account, challenge) DO UPDATE SET "
              "profit = excluded.profit, posted_at = excluded.posted_at, "
              "commands = excluded.commands WHERE excluded.profit > results.profit");
  s.Bind(result.accountId)
      .Bind(static_cast<int64_t>(result.challengeId))
      .Bind(result.profit)
      .Bind(result.postedAt)
      .Bind(result.commands)
      .Run();
}

namespace {
// The account id settles what profit and time leave equal, so the order is complete and pages do
// not overlap while the results stay the same. OwnResult counts by this same order and has to
// change with it.
constexpr const char* kRankingOrder = " ORDER BY r.profit DESC, r.posted_at, r.account";
}

std::vector<ChallengeResult> ServiceStore::Ranking(int32_t challengeId, int32_t offset,
                                                   int32_t count) {
  Statement s(db_, (std::string("SELECT r.account, a.online_name, a.username, a.kind, r.profit, "
                                "r.posted_at, r.rowid FROM results r "
                                "JOIN accounts a ON a.id = r.account WHERE r.challenge = ?") +
                    kRankingOrder + " LIMIT ? OFFSET ?")
                       .c_str());
  // A negative LIMIT means "no limit" to SQLite, so a negative count is turned into 0 rows; a
  // negative offset starts at the top.
  s.Bind(static_cast<int64_t>(challengeId))
      .Bind(static_cast<int64_t>(count < 0 ? 0 : count))
      .Bind(static_cast<int64_t>(offset < 0 ? 0 : offset));
  std::vector<ChallengeResult> rows;
  while (s.Step()) {
    // The commands stay empty to keep the list light; the last value is the rowid that
    // ResultCommands takes to fetch them.
    rows.push_back(ChallengeResult{s.Int(0),
                                   ShownName(s.Text(1), s.Text(2), s.Int(3)),
                                   challengeId,
                                   s.Int(4),
                                   s.Int(5),
                                   {},
                                   s.Int(6)});
  }
  return rows;
}

// Gives no value when the account has no result for the challenge, and then leaves *rank
// untouched. `rank` may be null, which saves the count.
std::optional<ChallengeResult> ServiceStore::OwnResult(int32_t challengeId, int64_t accountId,
                                                       int32_t* rank) {
  Statement s(db_,
              "SELECT profit, posted_at, rowid FROM results WHERE challenge = ? AND account = ?");
  s.Bind(static_cast<int64_t>(challengeId)).Bind(accountId);
  if (!s.Step()) return std::nullopt;
  ChallengeResult own{
      accountId, OnlineName(accountId).value_or(""), challengeId, s.Int(0), s.Int(1), {}, s.Int(2)};
  if (rank != nullptr) {
    // Counts the results that come before this one in the ranking's order, and the rank is that
    // count plus one. With profits 900, 700 and 700, the later of the two 700s has two before it
    // and ranks third.
    Statement better(db_,
                     "SELECT COUNT(*) FROM results WHERE challenge = ? AND (profit > ? OR "
                     "(profit = ? AND (posted_at < ? OR (posted_at = ? AND account < ?))))");
    better.Bind(static_cast<int64_t>(challengeId))
        .Bind(own.profit)
        .Bind(own.profit)
        .Bind(own.postedAt)
        .Bind(own.postedAt)
        .Bind(accountId);
    better.Step();
    *rank = static_cast<int32_t>(better.Int(0) + 1);
  }
  return own;
}

int64_t ServiceStore::RankingSize(int32_t challengeId) {
  Statement s(db_, "SELECT COUNT(*) FROM results WHERE challenge = ?");
  s.Bind(static_cast<int64_t>(challengeId));
  // COUNT(*) gives one row even when nothing matches, so the result of Step need not be looked at.
  s.Step();
  return s.Int(0);
}

std::optional<std::string> ServiceStore::ResultCommands(int32_t challengeId, int64_t entryId) {
  // The challenge is matched along with the entry, so an entry id from another challenge finds
  // nothing.
  Statement s(db_, "SELECT commands FROM results WHERE challenge = ? AND rowid = ?");
  s.Bind(static_cast<int64_t>(challengeId)).Bind(entryId);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

std::optional<std::string> ServiceStore::OnlineName(int64_t accountId) {
  Statement s(db_, "SELECT online_name, username, kind FROM accounts WHERE id = ?");
  s.Bind(accountId);
  if (!s.Step()) return std::nullopt;
  return ShownName(s.Text(0), s.Text(1), s.Int(2));
}

// An empty name takes the choice back, and ShownName falls back to the account's own name. The
// column has no UNIQUE rule; OnlineNameTaken is the check for that.
void ServiceStore::SetOnlineName(int64_t accountId, const std::string& name) {
  Statement s(db_, "UPDATE accounts SET online_name = ? WHERE id = ?");
  s.Bind(name).Bind(accountId).Run();
}

// Leaves `exceptAccount` out, so a player may set the name they already have. The comparison minds
// letter case.
bool ServiceStore::OnlineNameTaken(const std::string& name, int64_t exceptAccount) {
  Statement s(db_, "SELECT COUNT(*) FROM accounts WHERE id != ? AND online_name = ?");
  s.Bind(exceptAccount).Bind(name);
  s.Step();
  return s.Int(0) > 0;
}

// The digest stands in for the password, so it is salted and hashed once more by CreateAccount.
// The account and its salt are two inserts; a Transaction around the call keeps one from being
// stored without the other.
Account ServiceStore::CreateGameAccount(const std::string& name, const std::string& digest,
                                        const std::string& salt) {
  const Account account = CreateAccount(name, digest, AccountKind::Named);
  Statement s(db_, "INSERT INTO game_accounts (account, salt) VALUES (?, ?)");
  s.Bind(account.id).Bind(salt).Run();
  return account;
}

// No value for an unknown name, and also for an account that was not made through
// CreateGameAccount.
std::optional<std::string> ServiceStore::GameAccountSalt(const std::string& name) {
  Statement s(db_,
              "SELECT g.salt FROM game_accounts g JOIN accounts a ON a.id = g.account "
              "WHERE a.username = ?");
  s.Bind(name);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

std::optional<int64_t> ServiceStore::AccountByOnlineName(const std::string& name) {
  // The ordering term is 0 for a chosen name and 1 for an account's own, so a chosen name wins: if
  // one player chose "Lin" and another's username is "Lin" with nothing chosen, the first is
  // found.
  Statement s(
      db_,
      "SELECT id FROM accounts WHERE online_name = ? OR (online_name = '' AND username = ? AND "
      "kind != ?) ORDER BY online_name = '' LIMIT 1");
  // A phone number finds nobody: it is not a name the game shows.
  s.Bind(name).Bind(name).Bind(static_cast<int64_t>(AccountKind::Phone));
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

// ---- Friends ----

namespace {
// A friendship is kept once, the smaller account first.
std::pair<int64_t, int64_t> FriendPair(int64_t a, int64_t b) {
  // Both (7, 3) and (3, 7) become (3, 7), so every lookup, insert and delete meets the same row
  // whichever way round it is asked.
  return {std::min(a, b), std::max(a, b)};
}
}  // namespace

std::vector<int64_t> ServiceStore::FriendsOf(int64_t accountId) {
  // An account may stand in either column of its rows, so the CASE picks the one that is not it;
  // the same id fills all three question marks.
  Statement s(db_,
              "SELECT CASE WHEN a = ? THEN b ELSE a END AS other FROM friends "
              "WHERE a = ? OR b = ? ORDER BY other");
  s.Bind(accountId).Bind(accountId).Bind(accountId);
  std::vector<int64_t> ids;
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

bool ServiceStore::AreFriends(int64_t a, int64_t b) {
  const auto [first, second] = FriendPair(a, b);
  Statement s(db_, "SELECT 1 FROM friends WHERE a = ? AND b = ?");
  s.Bind(first).Bind(second);
  return s.Step();
}

void ServiceStore::AddFriends(int64_t a, int64_t b) {
  const auto [first, second] = FriendPair(a, b);
  // Adding a friendship that exists already changes nothing, and its first date is kept.
  Statement s(db_, "INSERT OR IGNORE INTO friends (a, b, since) VALUES (?, ?, ?)");
  s.Bind(first).Bind(second).Bind(Now()).Run();
}

void ServiceStore::RemoveFriends(int64_t a, int64_t b) {
  const auto [first, second] = FriendPair(a, b);
  Statement s(db_, "DELETE FROM friends WHERE a = ? AND b = ?");
  s.Bind(first).Bind(second).Run();
}

std::vector<int64_t> ServiceStore::FriendRequestsTo(int64_t accountId) {
  Statement s(db_,
              "SELECT sender FROM friend_requests WHERE receiver = ? ORDER BY sent_at, sender");
  s.Bind(accountId);
  std::vector<int64_t> ids;
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

std::vector<int64_t> ServiceStore::FriendRequestsFrom(int64_t accountId) {
  Statement s(db_,
              "SELECT receiver FROM friend_requests WHERE sender = ? ORDER BY sent_at, receiver");
  s.Bind(accountId);
  std::vector<int64_t> ids;
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

// Requests have a direction: one from 3 to 7 and one from 7 to 3 are two rows. Asking again keeps
// the first sending time, and with it the place in the receiver's list.
void ServiceStore::AddFriendRequest(int64_t from, int64_t to) {
  Statement s(db_,
              "INSERT OR IGNORE INTO friend_requests (sender, receiver, sent_at) VALUES (?, ?, ?)");
  s.Bind(from).Bind(to).Bind(Now()).Run();
}

bool ServiceStore::RemoveFriendRequest(int64_t from, int64_t to) {
  Statement s(db_, "DELETE FROM friend_requests WHERE sender = ? AND receiver = ?");
  s.Bind(from).Bind(to).Run();
  // Tells whether there was a request to remove. The count belongs to the latest write on the
  // connection, so it has to be read before another statement writes.
  return sqlite3_changes(db_) > 0;
}

std::vector<int64_t> ServiceStore::SearchChosenNames(const std::string& text, int64_t except,
                                                     int32_t limit) {
  // Searches the chosen name, or the username of a Named account that chose none; for phone and
  // guest accounts without a chosen name an empty text is searched. instr takes "%" and "_" as
  // plain characters, and SQLite's lower() folds ASCII letters only.
  Statement s(db_,
              "SELECT id FROM accounts WHERE id != ? AND instr(lower(CASE WHEN online_name != '' "
              "THEN online_name WHEN kind = ? THEN username ELSE '' END), lower(?)) > 0 "
              "ORDER BY id LIMIT ?");
  s.Bind(except)
      .Bind(static_cast<int64_t>(AccountKind::Named))
      .Bind(text)
      .Bind(static_cast<int64_t>(limit));
  std::vector<int64_t> ids;
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

// ---- Online campaigns ----

int64_t ServiceStore::CreateCampaign(const std::string& settings, int64_t startMoney,
                                     const std::vector<int64_t>& accounts,
                                     const std::vector<int64_t>& invited) {
  Statement next(db_, "SELECT COALESCE(MAX(id) + 1, ?) FROM campaigns");
  next.Bind(kFirstCampaignId);
  next.Step();
  // With no campaigns COALESCE gives 1001 and the next one gets 1002; max() lifts the id to 1001
  // if the table held just lower ones.
  const int64_t id = std::max(next.Int(0), kFirstCampaignId);
  Statement insert(db_, "INSERT INTO campaigns (id, settings, created_at) VALUES (?, ?, ?)");
  insert.Bind(id).Bind(settings).Bind(Now()).Run();
  // Slots follow the order of `accounts` from 0, and everyone starts in round 1 with the same
  // money. An account listed twice breaks the UNIQUE rule and throws.
  for (std::size_t slot = 0; slot < accounts.size(); ++slot) {
    Statement member(db_,
                     "INSERT INTO campaign_members (campaign, slot, account, round, money) "
                     "VALUES (?, ?, ?, 1, ?)");
    member.Bind(id).Bind(static_cast<int64_t>(slot)).Bind(accounts[slot]).Bind(startMoney).Run();
  }
  // Invited accounts get no seat yet: their rows take the default answer 0, and
  // AnswerCampaignInvite seats them when they accept.
  for (std::size_t position = 0; position < invited.size(); ++position) {
    Statement invite(db_,
                     "INSERT INTO campaign_invites (campaign, account, position) VALUES (?, ?, ?)");
    invite.Bind(id).Bind(invited[position]).Bind(static_cast<int64_t>(position)).Run();
  }
  return id;
}

// Collects the campaign, its members in slot order and its invites in the order they were made,
// with three queries. No value when the id is unknown; the lists may be empty.
std::optional<CampaignRecord> ServiceStore::Campaign(int64_t id) {
  Statement s(db_, "SELECT settings, created_at FROM campaigns WHERE id = ?");
  s.Bind(id);
  if (!s.Step()) return std::nullopt;
  CampaignRecord record{id, s.Text(0), s.Int(1), {}, {}};
  Statement m(db_,
              "SELECT account, slot, round, money, finished, loan_units, owned, card_game "
              "FROM campaign_members WHERE campaign = ? ORDER BY slot");
  m.Bind(id);
  while (m.Step()) {
    record.members.push_back(
        {m.Int(0), static_cast<int32_t>(m.Int(1)), static_cast<int32_t>(m.Int(2)), m.Int(3),
         static_cast<int32_t>(m.Int(4)), static_cast<int32_t>(m.Int(5)), m.Text(6), m.Text(7)});
  }
  Statement i(db_,
              "SELECT account, answer FROM campaign_invites WHERE campaign = ? ORDER BY position");
  i.Bind(id);
  while (i.Step()) {
    const int64_t answer = i.Int(1);
    // An answer number that is neither accepted nor declined reads as pending, so the cast does
    // not produce a value outside the enum.
    record.invites.push_back({i.Int(0), answer == static_cast<int64_t>(InviteAnswer::kAccepted)
                                            ? InviteAnswer::kAccepted
                                        : answer == static_cast<int64_t>(InviteAnswer::kDeclined)
                                            ? InviteAnswer::kDeclined
                                            : InviteAnswer::kPending});
  }
  return record;
}

std::vector<int64_t> ServiceStore::CampaignsInviting(int64_t accountId) {
  Statement s(db_,
              "SELECT campaign FROM campaign_invites WHERE account = ? AND answer = ? "
              "ORDER BY campaign");
  s.Bind(accountId).Bind(static_cast<int64_t>(InviteAnswer::kPending));
  std::vector<int64_t> ids;
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

// Records an answer and makes the seats agree with it. An account that was not invited gets an
// invite row at the end of the list; for one that was, the answer changes and its position stays.
void ServiceStore::AnswerCampaignInvite(int64_t campaignId, int64_t accountId, InviteAnswer answer,
                                        int64_t startMoney) {
  Statement s(db_,
              "INSERT INTO campaign_invites (campaign, account, position, answer) VALUES (?, ?, "
              "(SELECT COALESCE(MAX(position) + 1, 0) FROM campaign_invites WHERE campaign = ?), "
              "?) ON CONFLICT (campaign, account) DO UPDATE SET answer = excluded.answer");
  s.Bind(campaignId).Bind(accountId).Bind(campaignId).Bind(static_cast<int64_t>(answer)).Run();
  if (answer == InviteAnswer::kAccepted) {
    // Seated after those already in: nothing is played before every answer is in.
    Statement member(db_,
                     "INSERT INTO campaign_members (campaign, slot, account, round, money) VALUES "
                     "(?, (SELECT COALESCE(MAX(slot) + 1, 0) FROM campaign_members WHERE "
                     "campaign = ?), ?, 1, ?)");
    member.Bind(campaignId).Bind(campaignId).Bind(accountId).Bind(startMoney).Run();
  } else {
    // An answer other than accepted takes away a seat given earlier. The other members keep their
    // slots, so a gap can remain.
    Statement member(db_, "DELETE FROM campaign_members WHERE campaign = ? AND account = ?");
    member.Bind(campaignId).Bind(accountId).Run();
  }
}

// Turns the answers still pending into declined ones; accepted invites and their seats are
// untouched.
void ServiceStore::CloseCampaignInvites(int64_t campaignId) {
  Statement s(db_, "UPDATE campaign_invites SET answer = ? WHERE campaign = ? AND answer = ?");
  s.Bind(static_cast<int64_t>(InviteAnswer::kDeclined))
      .Bind(campaignId)
      .Bind(static_cast<int64_t>(InviteAnswer::kPending))
      .Run();
}

std::vector<int64_t> ServiceStore::CampaignsOf(int64_t accountId) {
  Statement s(db_, "SELECT campaign FROM campaign_members WHERE account = ? ORDER BY campaign");
  s.Bind(accountId);
  std::vector<int64_t> ids;
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

// Stores a played round and moves its player on, returning the level given to the result. That is
// three statements, so a Transaction around the call keeps the result and the member's row in
// step.
int32_t ServiceStore::AddCampaignResult(int64_t campaignId, const CampaignResult& result,
                                        int32_t finished) {
  // Levels count a campaign's results over all its members, starting from 1; after levels 1 to 4
  // the next result gets 5, whoever played it.
  Statement next(db_,
                 "SELECT COALESCE(MAX(level), 0) + 1 FROM campaign_results WHERE campaign = ?");
  next.Bind(campaignId);
  next.Step();
  const int64_t level = next.Int(0);
  Statement insert(db_,
                   "INSERT INTO campaign_results (campaign, level, account, slot, round, money, "
                   "profit, commands) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(campaignId)
      .Bind(level)
      .Bind(result.accountId)
      .Bind(static_cast<int64_t>(result.slot))
      .Bind(static_cast<int64_t>(result.round))
      .Bind(result.money)
      .Bind(result.profit)
      .Bind(result.commands)
      .Run();
  // The member goes to the next round with the result's money and no loan. Purchases and the card
  // game are not touched here.
  Statement member(db_,
                   "UPDATE campaign_members SET round = round + 1, money = ?, finished = ?, "
                   "loan_units = 0 WHERE campaign = ? AND account = ?");
  member.Bind(result.money)
      .Bind(static_cast<int64_t>(finished))
      .Bind(campaignId)
      .Bind(result.accountId)
      .Run();
  return static_cast<int32_t>(level);
}

// Money and loan change in one statement, so a reader does not see the one without the other. If
// the account is no member of the campaign, no row changes and no error is raised.
void ServiceStore::SetCampaignPurse(int64_t campaignId, int64_t accountId, int64_t money,
                                    int32_t loanUnits) {
  Statement s(db_,
              "UPDATE campaign_members SET money = ?, loan_units = ? "
              "WHERE campaign = ? AND account = ?");
  s.Bind(money).Bind(static_cast<int64_t>(loanUnits)).Bind(campaignId).Bind(accountId).Run();
}

// The money left and the new list of purchases are stored together; `owned` replaces the whole
// list, so it has to hold the earlier purchases too.
void ServiceStore::SetCampaignOwned(int64_t campaignId, int64_t accountId, int64_t money,
                                    const std::string& owned) {
  Statement s(
      db_, "UPDATE campaign_members SET money = ?, owned = ? WHERE campaign = ? AND account = ?");
  s.Bind(money).Bind(owned).Bind(campaignId).Bind(accountId).Run();
}

void ServiceStore::AddCampaignBids(int64_t campaignId, int32_t round, const CampaignBids& bids) {
  // A plain INSERT: campaign, round and account form the key, so a second set of bids for the same
  // round throws StoreError instead of replacing the first.
  Statement s(db_,
              "INSERT INTO campaign_bids (campaign, round, account, slot, money, bids) "
              "VALUES (?, ?, ?, ?, ?, ?)");
  s.Bind(campaignId)
      .Bind(static_cast<int64_t>(round))
      .Bind(bids.accountId)
      .Bind(static_cast<int64_t>(bids.slot))
      .Bind(bids.money)
      .Bind(bids.bids)
      .Run();
}

std::vector<CampaignBids> ServiceStore::CampaignBidsOf(int64_t campaignId, int32_t round) {
  Statement s(db_,
              "SELECT account, slot, money, bids FROM campaign_bids WHERE campaign = ? AND "
              "round = ? ORDER BY slot");
  s.Bind(campaignId).Bind(static_cast<int64_t>(round));
  std::vector<CampaignBids> out;
  while (s.Step()) {
    out.push_back({s.Int(0), static_cast<int32_t>(s.Int(1)), s.Int(2), s.Text(3)});
  }
  return out;
}

int32_t ServiceStore::AddNotice(int64_t accountId, const std::string& body) {
  Statement s(db_, "INSERT INTO notices (account, body) VALUES (?, ?)");
  s.Bind(accountId).Bind(body).Run();
  // The rowid of this connection's latest insert, so it has to be read before another insert.
  // AUTOINCREMENT does not give out an id again.
  return static_cast<int32_t>(sqlite3_last_insert_rowid(db_));
}

std::vector<ServiceStore::Notice> ServiceStore::NoticesOf(int64_t accountId) {
  Statement s(db_, "SELECT id, body FROM notices WHERE account = ? ORDER BY id");
  s.Bind(accountId);
  std::vector<Notice> out;
  while (s.Step()) out.push_back({static_cast<int32_t>(s.Int(0)), s.Text(1)});
  return out;
}

// Stores the card game's text along with the money as it stands after the move, in one statement,
// so a restart finds both from the same moment.
void ServiceStore::SetCampaignCardGame(int64_t campaignId, int64_t accountId, int64_t money,
                                       const std::string& cardGame) {
  Statement s(db_,
              "UPDATE campaign_members SET money = ?, card_game = ? "
              "WHERE campaign = ? AND account = ?");
  s.Bind(money).Bind(cardGame).Bind(campaignId).Bind(accountId).Run();
}

namespace {
// The order of these columns is what CampaignResultOfRow reads by position; a column added in the
// middle would shift the values after it.
constexpr const char* kCampaignResultColumns =
    "SELECT level, account, slot, round, money, profit, commands FROM campaign_results ";

// The result on the statement's row, its columns as kCampaignResultColumns lists them (a
// template: the statement class is the store's own).
template <class Row>
CampaignResult CampaignResultOfRow(const Row& s) {
  return CampaignResult{static_cast<int32_t>(s.Int(0)),
                        s.Int(1),
                        static_cast<int32_t>(s.Int(2)),
                        static_cast<int32_t>(s.Int(3)),
                        s.Int(4),
                        s.Int(5),
                        s.Text(6)};
}
}  // namespace

// Level order is the order in which the results were added, so the round's first finisher comes
// first.
std::vector<CampaignResult> ServiceStore::CampaignResultsOfRound(int64_t campaignId,
                                                                 int32_t round) {
  Statement s(
      db_, (std::string(kCampaignResultColumns) + "WHERE campaign = ? AND round = ? ORDER BY level")
               .c_str());
  s.Bind(campaignId).Bind(static_cast<int64_t>(round));
  std::vector<CampaignResult> out;
  while (s.Step()) out.push_back(CampaignResultOfRow(s));
  return out;
}

std::optional<CampaignResult> ServiceStore::LastCampaignResultOf(int64_t campaignId,
                                                                 int64_t accountId) {
  // Levels rise with every result, so the highest one for this account is its latest. No value
  // when it has not finished a round yet.
  Statement s(db_, (std::string(kCampaignResultColumns) +
                    "WHERE campaign = ? AND account = ? ORDER BY level DESC LIMIT 1")
                       .c_str());
  s.Bind(campaignId).Bind(accountId);
  if (!s.Step()) return std::nullopt;
  return CampaignResultOfRow(s);
}

// Counts the results of all members and rounds together; an unknown campaign gives 0.
int32_t ServiceStore::CampaignResultCount(int64_t campaignId) {
  Statement s(db_, "SELECT COUNT(*) FROM campaign_results WHERE campaign = ?");
  s.Bind(campaignId);
  s.Step();
  return static_cast<int32_t>(s.Int(0));
}

}  // namespace services

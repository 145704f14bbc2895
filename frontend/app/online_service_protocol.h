#pragma once

// The wire protocol of the game's online service, as far as it is ours to choose: every path,
// query-parameter name, fixed parameter value, header and JSON member name that the client
// (OnlineService, HttpClient) and the local test server (testing/online_service_server) share.
// This is the one place where they are written; both sides read them from here, so a change
// here changes both.
//
//   std::string url = base + std::string(OnlineServiceProtocol::kSdkTokenPath);
//   body[OnlineServiceProtocol::Json::kToken] ...
//
// Paths are relative to a base URL (base A = OnlineService::BaseUrl, base B =
// SecondBaseUrl) and start with '/'; a base URL carries no trailing '/'. Paths with "{}" are
// format texts: each "{}" is replaced, in order, by a decimal id or a text (FormatPath). Joined
// user resources are kUserPath + id + one of the kUserSegment* texts. Member names are the
// JSON names of the records in the requests and replies; every reply record also accepts
// missing members (they keep their defaults).

#include <string>
#include <string_view>

namespace frontend {

struct OnlineServiceProtocol {
  // ---- Servers and their choice by region ----
  // The server addresses per region and the hosts the token goes to are settings:
  // data/Online/servers.json (OnlineService::Servers).
  // The player preference that remembers the chosen server URL.
  static constexpr std::string_view kServerUrlPreference = "Online.ServerUrl";

  // ---- Authorisation ----
  static constexpr std::string_view kAuthorizationHeader = "Authorization";
  static constexpr std::string_view kAuthorizationPrefix = "Bearer ";
  // The token's payload claims: the expiry (seconds since 1970-01-01 UTC) and the text claim
  // that marks a flagged user when it equals kFlaggedRoleValue.
  static constexpr std::string_view kExpiryClaim = "exp";
  static constexpr std::string_view kRoleClaim = "role";
  static constexpr std::string_view kFlaggedRoleValue = "tester";

  // ---- Session and account (base A) ----
  static constexpr std::string_view kServerInfoPath = "/info/";      // + build text
  static constexpr std::string_view kBuildInfoPath = "/build/";      // + build text
  static constexpr std::string_view kSessionCheckPath = "/session";  // GET, 401 when expired
  static constexpr std::string_view kSdkTokenPath = "/login/sdk";
  static constexpr std::string_view kSdkCallbackPath = "/login/sdk/callback";
  static constexpr std::string_view kRegisterPath = "/register";
  static constexpr std::string_view kPasswordLoginPath = "/login/password";
  static constexpr std::string_view kDeviceInfoPath = "/device";
  static constexpr std::string_view kWithSdkLoginPath = "/sdk-user";
  // The inline editor's rename (PostRename): the same record as kWithSdkLoginPath's post.
  static constexpr std::string_view kRenamePath = "/sdk-user/rename";
  static constexpr std::string_view kListForSdkUserPath = "/sdk-user/list/";  // + region code
  static constexpr std::string_view kStartupDataPath = "/startup";
  static constexpr std::string_view kRawPath = "/raw";
  static constexpr std::string_view kByIdPath = "/users/{}/record";
  static constexpr std::string_view kPostToUserPath = "/users/{}/text";

  // User resources: kUserPath + id + segment (GetPathB adds "/" + the second id).
  static constexpr std::string_view kUserPath = "/users/";
  static constexpr std::string_view kUserSegmentA = "/a";
  static constexpr std::string_view kUserSegmentD = "/d";
  static constexpr std::string_view kUserSegmentB = "/b";
  static constexpr std::string_view kUserSegmentC = "/c";

  // Further reads on base A.
  static constexpr std::string_view kIntParamAPath = "/items/a";
  static constexpr std::string_view kIntParamBPath = "/items/b";
  static constexpr std::string_view kRequestWithIntParamPath = "/data";
  static constexpr std::string_view kListAPath = "/lists/a";
  static constexpr std::string_view kStatusPath = "/status";
  static constexpr std::string_view kListBPath = "/lists/b";
  static constexpr std::string_view kByTextBPath = "/by-text/";  // + text
  static constexpr std::string_view kCPath = "/c/{}";
  static constexpr std::string_view kForItemAndIdPath = "/items/{}/{}";  // text, id
  static constexpr std::string_view kDPath = "/d";
  static constexpr std::string_view kEPath = "/e/{}/{}";
  static constexpr std::string_view kFPath = "/f/{}";
  static constexpr std::string_view kByTwoIdsPath = "/pair/{}/{}";
  static constexpr std::string_view kByIdAltPath = "/alt/{}";
  static constexpr std::string_view kGPath = "/stores/{}/g";
  static constexpr std::string_view kHPath = "/stores/{}/h";
  static constexpr std::string_view kIPath = "/stores/{}/i";
  static constexpr std::string_view kWithParamsPath = "/stores/{}/page";
  static constexpr std::string_view kListWithParamsAPath = "/stores/{}/list-a";
  static constexpr std::string_view kListWithParamsBPath = "/stores/{}/list-b";
  // PostPair: a JSON body {kOffsetField: offset, kCountField: count}; the reply is an array.
  static constexpr std::string_view kChallengePagePath = "/challenges/page";
  static constexpr std::string_view kOffsetField = "offset";
  static constexpr std::string_view kCountField = "count";
  // PostArray (a GET): a level's summary, an object of named numbers.
  static constexpr std::string_view kLevelSummaryPath = "/levels/{}/summary";
  static constexpr std::string_view kReplaysPath =
      "/replays";  // path R: GetPagedList, SubmitReplay
  static constexpr std::string_view kJPath = "/j/{}";
  static constexpr std::string_view kFixedPath = "/fixed";
  static constexpr std::string_view kKPath = "/k/{}";
  static constexpr std::string_view kLPath = "/l";
  static constexpr std::string_view kMPath = "/m";
  static constexpr std::string_view kNPath = "/n";
  static constexpr std::string_view kProfilePath = "/profile";  // GetQ (download), PostD (upload)
  static constexpr std::string_view kOPath = "/o/";             // + text
  static constexpr std::string_view kPPath = "/p/";             // + text
  static constexpr std::string_view kForItemPath = "/item/{}";  // on a caller's base URL

  // Actions without a body value (POST of the empty text).
  static constexpr std::string_view kPostIdAPath = "/actions/a/{}";
  static constexpr std::string_view kPostIdBPath = "/actions/b/{}";
  static constexpr std::string_view kPostIdCPath = "/actions/c/{}";
  static constexpr std::string_view kPostIdDPath = "/actions/d/{}";
  static constexpr std::string_view kPostIdEPath = "/actions/e/{}";
  static constexpr std::string_view kPostActionB0Path = "/games/{}/start";     // base B
  static constexpr std::string_view kPostActionB1Path = "/games/{}/b1";        // base B
  static constexpr std::string_view kPostActionB2Path = "/games/{}/b2";        // base B
  static constexpr std::string_view kPostActionB3Path = "/games/{}/b3";        // base B
  static constexpr std::string_view kPostActionB4Path = "/games/{}/b4";        // base B
  static constexpr std::string_view kPostIdWithReplyPath = "/games/{}/reply";  // base B

  // Requests with a body on base A.
  static constexpr std::string_view kPostBPath = "/post/b";
  static constexpr std::string_view kPostCPath = "/post/c";
  static constexpr std::string_view kPostRecordPath = "/post/record";
  // Base B.
  static constexpr std::string_view kPathW = "/campaign/w";
  static constexpr std::string_view kPathW2 = "/campaign/w2";

  // Second family, reads (base B).
  static constexpr std::string_view kIntParamCPath = "/games";
  static constexpr std::string_view kListCPath = "/games/list";
  static constexpr std::string_view kAPath = "/games/a";
  static constexpr std::string_view kBPath = "/games/{}/b";
  static constexpr std::string_view kByIdBPath = "/games/{}";
  static constexpr std::string_view kListB2Path = "/games/list-b";
  static constexpr std::string_view kByIdQuietPrefix = "/slots/";  // + id

  // Online levels: paths on the base path a level entry names (resultPath), each filled with the
  // level id (and a second id).
  static constexpr std::string_view kLevelResultPath = "/levels/{}/result";
  static constexpr std::string_view kLevelByIdPath = "/levels/{}";
  static constexpr std::string_view kLevelByTwoIdsPath = "/levels/{}/{}";

  // Versioned files (VersionedFileCache's service folder), base B: name, version. The reply's
  // Json::kText holds the file's text.
  static constexpr std::string_view kByTextAndIdPath = "/files/{}/{}";

  // Online campaigns: paths on the campaign manager's base path (CampaignManager::BasePath,
  // which the slot record's kSlotDefinition gives). "{}" is the slot id first, then the
  // request's own integers.
  struct Campaign {
    static constexpr std::string_view kLevelResultPath = "/campaigns/{}/results";
    static constexpr std::string_view kLevelStatePath = "/campaigns/{}/level-state";
    static constexpr std::string_view kStatePath = "/campaigns/{}";  // the campaign id
    static constexpr std::string_view kUpgradePath = "/campaigns/{}/upgrades";
    static constexpr std::string_view kLoanTakePath = "/campaigns/{}/loans/take/{}";
    static constexpr std::string_view kLoanRepayPath = "/campaigns/{}/loans/repay/{}";
    static constexpr std::string_view kUnitSalePath = "/campaigns/{}/units/sell";
    static constexpr std::string_view kRoundItemPath = "/campaigns/{}/round-items/{}";
    static constexpr std::string_view kSlotDataPath = "/campaigns/{}/slot-data";
    static constexpr std::string_view kSlotDataWithArgPath = "/campaigns/{}/slot-data/arg";
    // The round's card game: a guess of higher is posted to the slot list, of lower to the
    // global list; both answer CardGameJson's guess reply. The game's state is a GET of
    // kCardGamePath.
    static constexpr std::string_view kSlotListPath = "/campaigns/{}/slot-list";
    static constexpr std::string_view kGlobalListPath = "/campaigns/list";
    static constexpr std::string_view kCardGamePath = "/campaigns/{}/card-game";
    static constexpr std::string_view kSlotRecordPath = "/campaigns/{}/start-entries";
    // A resolved round's stage auction (slot, round): OnlineStageBidRound.
    static constexpr std::string_view kStageBidsPath = "/campaigns/{}/stage-bids/{}";
    static constexpr std::string_view kLevelEntryPath = "/campaigns/{}/level-entry";
    static constexpr std::string_view kLevelRecordPath = "/campaigns/{}/levels/{}";
    static constexpr std::string_view kSlotEntriesPath = "/campaigns/{}/entries";
    static constexpr std::string_view kSlotItemPath = "/campaigns/{}/items/{}";
    static constexpr std::string_view kSlotRecordsPath = "/campaigns/{}/records";
    static constexpr std::string_view kByIdPath = "/campaign-data/{}";
    static constexpr std::string_view kByIdAltPath = "/campaign-data/{}/alt";
    // Text, id: the campaign folder's versioned files.
    static constexpr std::string_view kByTextAndIdPath = "/campaign-files/{}/{}";
    static constexpr std::string_view kWithParamsPath = "/campaign-data/{}/page";
    static constexpr std::string_view kWithParamsFirstParam = "b";
    static constexpr std::string_view kWithParamsSecondParam = "a";
    static constexpr std::string_view kLevelTable1Path = "/campaigns/{}/table/{}";
    static constexpr std::string_view kLevelTable2Path = "/campaigns/{}/table/{}/{}";
    static constexpr std::string_view kLevelTable3Path = "/campaigns/{}/table/{}/{}/{}";
  };

  // The event reports (ReportEvent), on the report service's base URL of the account type.
  static constexpr std::string_view kReportPath = "/report";

  // ---- Query parameters ----
  static constexpr std::string_view kNameParam = "name";       // the salt query
  static constexpr std::string_view kParamK = "k";             // GetWithIntParamA/B
  static constexpr std::string_view kIntParam = "n";           // RequestWithIntParam, C
  static constexpr std::string_view kPageParam = "page";       // P1
  static constexpr std::string_view kPageSizeParam = "size";   // P2
  static constexpr std::string_view kIncludeAllParam = "all";  // GetListWithParamsA's third
  static constexpr std::string_view kIncludeAllValue = "True";
  static constexpr std::string_view kUserQueryParam = "q";  // GetUserQuery
  // GetWithSdkLogin: the text, the account-type key and a fixed value.
  static constexpr std::string_view kSdkTextParam = "text";
  static constexpr std::string_view kSdkTypeParam = "type";
  static constexpr std::string_view kSdkModeParam = "mode";
  static constexpr std::string_view kSdkModeValue = "1";

  // ---- JSON member names ----
  struct Json {
    // Login body: the SDK result's tenth, ninth, fifth and fourth texts, and its second, the
    // account service's login token, by which the service knows the user id is the caller's.
    static constexpr std::string_view kSdkUserId = "userId";
    static constexpr std::string_view kSdkAdult = "adult";
    static constexpr std::string_view kSdkUserName = "userName";
    static constexpr std::string_view kSdkAccountType = "accountType";
    static constexpr std::string_view kSdkToken = "token";
    // Session reply and password-login reply.
    static constexpr std::string_view kToken = "token";
    static constexpr std::string_view kName = "name";
    static constexpr std::string_view kId = "id";
    static constexpr std::string_view kFlag = "flag";
    // Registration body and password-login request.
    static constexpr std::string_view kPasswordDigest = "digest";
    static constexpr std::string_view kSalt = "salt";
    static constexpr std::string_view kFurtherText = "text";
    // Account-type body: the caller's text, the code 2, the account-type key.
    static constexpr std::string_view kAccountText = "text";
    static constexpr std::string_view kAccountCode = "code";
    static constexpr std::string_view kAccountType = "accountType";
    // Server-information reply: data version, number, text.
    static constexpr std::string_view kDataVersion = "dataVersion";
    static constexpr std::string_view kInfoNumber = "number";
    static constexpr std::string_view kInfoText = "text";
    // Replay body.
    static constexpr std::string_view kScore = "score";
    static constexpr std::string_view kCommands = "commands";
    static constexpr std::string_view kBuildNumber = "build";
    static constexpr std::string_view kChallengeId = "challenge";
    // Four-value body.
    static constexpr std::string_view kValueA = "a";
    static constexpr std::string_view kValueB = "b";
    static constexpr std::string_view kValueC = "c";
    static constexpr std::string_view kValueD = "d";
    // Text body (PostToUserPath).
    static constexpr std::string_view kText = "text";
    // The cloud copy of the profile (GET kProfilePath): the uploaded bundle bytes, Base64.
    static constexpr std::string_view kProfileData = "data";
    // The error reply of a rejected request (status 400): the localisation key of its message.
    static constexpr std::string_view kErrorKey = "error";
    // The level result record (posted to kLevelResultPath): the level id, kCommands and
    // kBuildNumber.
    static constexpr std::string_view kLevelId = "levelId";
    // The blocking record in the error key of a refused request: the end of the block, UTC
    // ticks (100 ns since the start of year 1).
    static constexpr std::string_view kBlockedUntil = "until";
    // The save-slot record (kByIdQuietPrefix): the campaign definition's text.
    static constexpr std::string_view kSlotDefinition = "definition";
    // An online level entry (the menu's entries and GetB's reply).
    struct Level {
      static constexpr std::string_view kId = "id";
      static constexpr std::string_view kReturnToMenu = "returnToMenu";
      static constexpr std::string_view kNothingToOpen = "nothingToOpen";
      static constexpr std::string_view kBasePath = "basePath";
      static constexpr std::string_view kLaunchValue = "launchValue";
      // The upgrade ids of the challenge definition that apply, comma-separated.
      static constexpr std::string_view kOverrides = "overrides";
      static constexpr std::string_view kConfig = "config";
      static constexpr std::string_view kSeed = "seed";
      static constexpr std::string_view kBackground = "background";
      static constexpr std::string_view kFirstStore = "firstStore";
      static constexpr std::string_view kSecondStore = "secondStore";
      static constexpr std::string_view kRocks = "rocks";
      static constexpr std::string_view kLava = "lava";
      static constexpr std::string_view kStartMoney = "startMoney";
    };
    // A downloaded level record of a player's campaign level: its level entry (kSeed ... kLava,
    // plus the artifact, buried-item and background-index members), the command log
    // (kCommands), the bought item ids, the offers, the round and the profit.
    struct Record {
      static constexpr std::string_view kEntry = "entry";
      static constexpr std::string_view kArtifact = "artifact";
      static constexpr std::string_view kBuriedItem = "buriedItem";
      static constexpr std::string_view kBackgroundIndex = "backgroundIndex";
      static constexpr std::string_view kItems = "items";
      static constexpr std::string_view kOffers = "offers";
      static constexpr std::string_view kOfferTemplate = "template";
      static constexpr std::string_view kOfferIndex = "index";
      static constexpr std::string_view kOfferValue = "value";
      static constexpr std::string_view kOfferParams = "params";
      static constexpr std::string_view kRound = "round";
      static constexpr std::string_view kProfit = "profit";
    };
    // The account panel's records: the limit reply (GetPathC), the start-game record
    // (GetWithIntParamC: a slot, its definition, a value and the entry names by id in two
    // parallel arrays).
    struct Account {
      static constexpr std::string_view kNotice = "notice";
      static constexpr std::string_view kUsed = "used";
      static constexpr std::string_view kMaximum = "max";
      static constexpr std::string_view kSecondLimit = "limit";
      // Ticks (100 ns since 0001-01-01 UTC).
      static constexpr std::string_view kResetTime = "reset";
      static constexpr std::string_view kSlot = "slot";
      static constexpr std::string_view kDefinition = "definition";
      static constexpr std::string_view kValue = "value";
      static constexpr std::string_view kEntryIds = "entryIds";
      static constexpr std::string_view kEntryNames = "entryNames";
    };
    // The account lists: the request lists (GetPathW: kFirstList, kSecondList of requests), the
    // notices (GetListB2) and the online campaigns (GetListC's entries, beside the slot entry's
    // members of CampaignJson). Times are ticks.
    struct Lists {
      static constexpr std::string_view kFirstList = "first";
      static constexpr std::string_view kSecondList = "second";
      static constexpr std::string_view kId = "id";
      static constexpr std::string_view kParticipants = "participants";
      static constexpr std::string_view kUserId = "userId";
      static constexpr std::string_view kName = "name";
      static constexpr std::string_view kMarkA = "markA";
      static constexpr std::string_view kMarkB = "markB";
      static constexpr std::string_view kStartMoney = "startMoney";
      static constexpr std::string_view kLength = "length";
      static constexpr std::string_view kTime = "time";
      static constexpr std::string_view kF1 = "f1";
      static constexpr std::string_view kF2 = "f2";
      static constexpr std::string_view kPicture = "picture";
      static constexpr std::string_view kCategory = "category";
      static constexpr std::string_view kRound = "round";
      static constexpr std::string_view kAdvance = "advance";
      static constexpr std::string_view kFinished = "finished";
      static constexpr std::string_view kWaiting = "waiting";
      static constexpr std::string_view kMembers = "members";
      static constexpr std::string_view kFirst = "a";
      static constexpr std::string_view kSecond = "b";
      static constexpr std::string_view kThird = "c";
      // A notice's statistics (GetB): four numbers, a text, a kind and a definition name.
      static constexpr std::string_view kStatistics = "statistics";
      static constexpr std::string_view kText = "text";
      static constexpr std::string_view kKind = "kind";
      static constexpr std::string_view kDefinition = "definition";
    };
    // The creation records of an online campaign: standard (PostToPathW) and seed (PostToPathW2).
    struct Setup {
      static constexpr std::string_view kParticipants = "participants";
      static constexpr std::string_view kKind = "kind";
      static constexpr std::string_view kFillLevel = "fillLevel";
      static constexpr std::string_view kStartMoney = "startMoney";
      static constexpr std::string_view kTimeLimit = "timeLimit";
      static constexpr std::string_view kFillSeats = "fillSeats";
      static constexpr std::string_view kSeed = "seed";
      static constexpr std::string_view kPreset = "preset";
      static constexpr std::string_view kA = "a";
      static constexpr std::string_view kB = "b";
      static constexpr std::string_view kC = "c";
      static constexpr std::string_view kD = "d";
    };
    // The online challenges and their rankings (online_challenge_records.h).
    struct Challenge {
      static constexpr std::string_view kId = "id";
      static constexpr std::string_view kName = "name";
      static constexpr std::string_view kProfit = "profit";
      // A challenge (the current one of GetD; each element of PostPair's page): kId, the start
      // and end (UTC ticks), the image key, and for the current one its best entries.
      static constexpr std::string_view kStart = "start";
      static constexpr std::string_view kEnd = "end";
      static constexpr std::string_view kImage = "image";
      static constexpr std::string_view kEntries = "entries";
      // A best entry: kName, kProfit, kEntryId, kBuild.
      static constexpr std::string_view kEntryId = "entryId";
      static constexpr std::string_view kBuild = "build";
      // The own result (GetE): kProfit and kRank.
      static constexpr std::string_view kRank = "rank";
      // A ranking row (GetWithParams' kEntries, GetListWithParamsA/B's elements): kName,
      // kProfit, kUserId, kBuild, kEntryId.
      static constexpr std::string_view kUserId = "userId";
      // A ranking's entry count (GetG/GetH/GetI).
      static constexpr std::string_view kCount = "count";
      // GetWithParams' reply: the page it answers (the signed-in player's for offset -1) and
      // kEntries.
      static constexpr std::string_view kPage = "page";
      // A challenge definition (GetF): kBuild and kDefinitionEntry, the level as a stored
      // replay's entry (Slot, Config, SeedRecord, Level).
      static constexpr std::string_view kDefinitionEntry = "Entry";
      // A level's results (GetPathB with 3): kResults, each kId, kKey, kStart, kEnd, kMoney,
      // kValue.
      static constexpr std::string_view kResults = "results";
      static constexpr std::string_view kKey = "key";
      static constexpr std::string_view kMoney = "money";
      static constexpr std::string_view kValue = "value";
      // A level's summary (PostArray): named numbers; these five are shown.
      static constexpr std::string_view kSummaryCounts[3] = {"players", "finished", "won"};
      static constexpr std::string_view kSummaryDetail = "best";
      static constexpr std::string_view kSummaryTotal = "total";
    };
  };

  // ---- Online campaign records (CampaignManager, online_campaign_records.h) ----
  struct CampaignJson {
    // The campaign state.
    static constexpr std::string_view kId = "id";
    static constexpr std::string_view kRound = "round";
    static constexpr std::string_view kMembers = "members";
    static constexpr std::string_view kFinalValue = "finalValue";
    static constexpr std::string_view kOffers = "offers";
    static constexpr std::string_view kEntryStates = "entries";
    static constexpr std::string_view kPlayerMoney = "money";
    static constexpr std::string_view kPlayerLoanUnits = "loanUnits";
    static constexpr std::string_view kPlayerOwnedIds = "ownedIds";
    static constexpr std::string_view kPlayerItemCounts = "itemCounts";
    static constexpr std::string_view kStartMoney = "startMoney";
    // A campaign member (kUserId, kSlotPosition also of a level member and a result).
    static constexpr std::string_view kUserId = "userId";
    static constexpr std::string_view kSlotPosition = "slot";
    static constexpr std::string_view kSeated = "seated";
    static constexpr std::string_view kShare = "share";
    static constexpr std::string_view kExitRound = "exitRound";
    static constexpr std::string_view kName = "name";
    static constexpr std::string_view kEventPartner = "eventPartner";
    static constexpr std::string_view kEventKind = "eventKind";
    static constexpr std::string_view kRounds = "rounds";
    // An entry state.
    static constexpr std::string_view kOwner = "owner";
    static constexpr std::string_view kEntryIndex = "index";
    static constexpr std::string_view kSequence = "sequence";
    static constexpr std::string_view kValue = "value";
    static constexpr std::string_view kReleased = "released";
    // An offer (kId, kValue).
    static constexpr std::string_view kCount = "count";
    static constexpr std::string_view kValues = "values";
    static constexpr std::string_view kTemplate = "template";
    // A level member (kUserId, kSlotPosition, kRound).
    static constexpr std::string_view kMarkA = "markA";
    static constexpr std::string_view kMarkB = "markB";
    static constexpr std::string_view kMarkC = "markC";
    static constexpr std::string_view kFinished = "finished";
    static constexpr std::string_view kScore = "score";
    // A level record and its result (kRound, kUserId, kOwner, kPlayerMoney).
    static constexpr std::string_view kLevelNumber = "level";
    static constexpr std::string_view kResult = "result";
    static constexpr std::string_view kItemId = "itemId";
    // The level result upload.
    static constexpr std::string_view kCommands = "commands";
    static constexpr std::string_view kResultFlag = "flag";
    static constexpr std::string_view kResultText = "text";
    static constexpr std::string_view kBuildNumber = "build";
    // A start entry of the round (kSlotRecordPath's list).
    static constexpr std::string_view kEntryId = "entryId";
    static constexpr std::string_view kSeat = "seat";
    // A round's stage bids (kStageBidsPath): kRound, the claimed entries and kMembers, each
    // with kSlotPosition, its money (kPlayerMoney) and its bids (kEntryId, kValue, kSeat).
    static constexpr std::string_view kClaims = "claims";
    static constexpr std::string_view kBids = "bids";
    // The slot entry of the user's online campaigns (OnlineService::CachedList): kId, the two
    // versioned files and the members' user ids.
    static constexpr std::string_view kConfigFile = "configFile";
    static constexpr std::string_view kConfigVersion = "configVersion";
    static constexpr std::string_view kDefinitionFile = "definitionFile";
    static constexpr std::string_view kDefinitionVersion = "definitionVersion";
    static constexpr std::string_view kMemberIds = "memberIds";
    // The map key of the slot's campaign scene.
    static constexpr std::string_view kMapKey = "map";
  };

  // ---- The round's card game of an online campaign (card_game.h) ----
  struct CardGameJson {
    // A guess reply: the game's cards as suit, rank byte pairs (the new card last) and whether
    // the game is lost or won.
    static constexpr std::string_view kCards = "Cards";
    static constexpr std::string_view kLost = "Lost";
    static constexpr std::string_view kWon = "Won";
    // The game's state (kCardGamePath): kCards, kLost, kWon and these.
    static constexpr std::string_view kStarted = "Started";
    static constexpr std::string_view kCurrentIndex = "CurrentIndex";
  };

  // The path with each "{}" replaced by the next argument, in order; "{}" without an argument
  // stays as it is.
  template <typename... Args>
  static std::string FormatPath(std::string_view path, const Args&... args) {
    std::string out;
    std::string values[] = {ToText(args)..., std::string()};
    std::size_t next = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (path[i] == '{' && i + 1 < path.size() && path[i + 1] == '}' && next < sizeof...(Args)) {
        out += values[next++];
        ++i;
      } else {
        out += path[i];
      }
    }
    return out;
  }

 private:
  static std::string ToText(std::string_view text) { return std::string(text); }
  static std::string ToText(const std::string& text) { return text; }
  static std::string ToText(const char* text) { return text; }
  template <typename N>
  static std::string ToText(N number) requires std::is_integral_v<N> {
    return std::to_string(number);
  }
};

}  // namespace frontend

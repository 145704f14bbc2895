#pragma once

// RecordMembers: the check that a field list names every data member of its record, on every
// compiler and library. A list that must visit each member of a record (the level digest's, a
// record's binary or JSON form) checks itself in an explicit specialization of
// RecordMembers::Check that binds all members of the record with one structured binding of as
// many names as the list has entries. The binding fails to compile when the record has a
// member the list does not name (or the list names one too many), wherever the member was
// added. A record with private members names RecordMembers a friend, so the binding may see
// them.
//
//   #define DEPOT_JOIN_FIELDS(X) X(X) X(Contents) X(FreeShare) X(Id)
//   #define NAME(member) , member##_
//   template <>
//   void RecordMembers::Check(const DepotJoin& join) {
//     [[maybe_unused]] const auto& [RECORD_MEMBERS_DROP_FIRST(DEPOT_JOIN_FIELDS(NAME))] = join;
//   }

namespace simulation {

struct RecordMembers {
  // Defined only as explicit specializations, one per checked record.
  template <typename T>
  static void Check(const T& record);
};

// A list of names written with a comma before each, `, a, b, c`, without its first comma.
#define RECORD_MEMBERS_DROP_FIRST_(empty, ...) __VA_ARGS__
#define RECORD_MEMBERS_DROP_FIRST(...) RECORD_MEMBERS_DROP_FIRST_(__VA_ARGS__)

}  // namespace simulation

#pragma once
// The first or the last item of a list a fault could leave empty (the
// behaviours of an element, the events a screen received, the sounds
// played): an empty list is a test failure naming it, and the item reads as
// its type's empty value, instead of undefined behaviour.
#include <gtest/gtest.h>

namespace bv {
namespace test {

template <class List>
typename List::value_type FirstItem(const List& list, const char* what = "the list") {
  if (list.empty()) {
    ADD_FAILURE() << what << " is empty";
    return typename List::value_type();
  }
  return list.front();
}

template <class List>
typename List::value_type LastItem(const List& list, const char* what = "the list") {
  if (list.empty()) {
    ADD_FAILURE() << what << " is empty";
    return typename List::value_type();
  }
  return list.back();
}

}  // namespace test
}  // namespace bv

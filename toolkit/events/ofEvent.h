#pragma once

#include <Poco/PriorityDelegate.h>
#include <Poco/PriorityEvent.h>

// An event whose listeners run synchronously, on the thread that notifies it,
// in ascending priority and, at equal priority, in the order they were added.
// Each event guards its listener list with its own mutex.
template <class ArgumentsType>
using ofEvent = Poco::PriorityEvent<ArgumentsType>;

template <class ArgumentsType, class ListenerClass>
void ofAddListener(ofEvent<ArgumentsType>& event, ListenerClass* listener,
                   void (ListenerClass::*listenerMethod)(ArgumentsType&), int priority) {
	event += Poco::priorityDelegate(listener, listenerMethod, priority);
}

// Removes the first registration whose listener, method and priority all
// match; does nothing when there is none.
template <class ArgumentsType, class ListenerClass>
void ofRemoveListener(ofEvent<ArgumentsType>& event, ListenerClass* listener,
                      void (ListenerClass::*listenerMethod)(ArgumentsType&), int priority) {
	event -= Poco::priorityDelegate(listener, listenerMethod, priority);
}

template <class ArgumentsType>
void ofNotifyEvent(ofEvent<ArgumentsType>& event, ArgumentsType& args) {
	event.notify(nullptr, args);
}

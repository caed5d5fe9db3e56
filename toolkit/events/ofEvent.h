#pragma once

#include <memory>
#include <vector>

#include <Poco/AbstractEvent.h>
#include <Poco/AbstractPriorityDelegate.h>
#include <Poco/Mutex.h>
#include <Poco/PriorityDelegate.h>

// The listener list of an ofEvent: Poco priority delegates ordered by priority,
// equal priorities in the order they were added. Poco's event copies its
// strategy on every notify so that listeners may be added or removed while it
// runs; here that copy is one shared pointer, and only adding or removing a
// listener builds a new list. A removed listener is disabled at once, so a
// notify already under way no longer calls it.
template <class TArgs>
class ofEventStrategy {
public:
	using TDelegate = Poco::AbstractPriorityDelegate<TArgs>;
	using DelegateHandle = TDelegate*;

	void notify(const void* sender, TArgs& args) {
		if (!delegates) return;
		for (const DelegatePtr& delegate : *delegates) delegate->notify(sender, args);
	}

	DelegateHandle add(const TDelegate& delegate) {
		auto next = copyOfList();
		auto position = next->begin();
		while (position != next->end() && (*position)->priority() <= delegate.priority()) ++position;
		DelegatePtr added(static_cast<TDelegate*>(delegate.clone()));
		next->insert(position, added);
		delegates = std::move(next);
		return added.get();
	}

	void remove(const TDelegate& delegate) {
		removeFirst([&delegate](const DelegatePtr& d) { return delegate.equals(*d); });
	}

	void remove(DelegateHandle handle) {
		removeFirst([handle](const DelegatePtr& d) { return d.get() == handle; });
	}

	void clear() {
		if (delegates) {
			for (const DelegatePtr& delegate : *delegates) delegate->disable();
		}
		delegates.reset();
	}

	bool empty() const { return !delegates || delegates->empty(); }

private:
	using DelegatePtr = std::shared_ptr<TDelegate>;
	using Delegates = std::vector<DelegatePtr>;

	std::shared_ptr<Delegates> copyOfList() const {
		return delegates ? std::make_shared<Delegates>(*delegates) : std::make_shared<Delegates>();
	}

	template <class Match>
	void removeFirst(Match match) {
		if (!delegates) return;
		for (auto it = delegates->begin(); it != delegates->end(); ++it) {
			if (!match(*it)) continue;
			(*it)->disable();
			auto next = copyOfList();
			next->erase(next->begin() + (it - delegates->begin()));
			delegates = std::move(next);
			return;
		}
	}

	// Never changed once shared: a notify holds its own reference to the list it walks.
	std::shared_ptr<const Delegates> delegates;
};

// An event whose listeners run synchronously, on the thread that notifies it,
// in ascending priority and, at equal priority, in the order they were added.
// Each event guards its listener list with its own mutex.
template <class ArgumentsType>
class ofEvent : public Poco::AbstractEvent<ArgumentsType, ofEventStrategy<ArgumentsType>,
                                           Poco::AbstractPriorityDelegate<ArgumentsType>, Poco::FastMutex> {};

// Listener priorities: lower numbers run first.
constexpr int OF_EVENT_ORDER_APP = 100;
constexpr int OF_EVENT_ORDER_AFTER_APP = 200;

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

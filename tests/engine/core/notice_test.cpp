/*
 * Checks how a Notice delivers a raised value to its subscribers, above all when handlers change
 * the subscriptions in the middle of a delivery. Listener keeps the values it hears, and some of
 * its handlers leave or invite another while being called. A subscription is found again by its
 * owner and handler, or by the owner alone with unsubscribeAll.
 */
#include <gtest/gtest.h>

#include "engine/core/notice.h"

namespace eng {
namespace {

struct Listener {
    Notice<int>* notice = nullptr;
    std::vector<int> heard;
    void hear(int v) { heard.push_back(v); }
    void hearAndLeave(int v) {
        heard.push_back(v);
        // Takes out the very subscription being called, while raise is still going through the
        // list.
        notice->unsubscribe(this, &Listener::hearAndLeave);
    }
    void hearAndInvite(int v);
    Listener* invited = nullptr;
};

void Listener::hearAndInvite(int v) {
    heard.push_back(v);
    // Repeated subscriptions add up, so a second call would make the guest hear later values
    // twice.
    notice->subscribe(invited, &Listener::hear);
}

TEST(NoticeTest, SubscribeRaiseUnsubscribe) {
    Notice<int> notice;
    Listener a, b;
    notice.subscribe(&a, &Listener::hear);
    notice.subscribe(&b, &Listener::hear);
    notice.raise(1);
    notice.unsubscribe(&a, &Listener::hear);
    notice.raise(2);
    EXPECT_EQ(a.heard, std::vector<int>{1});
    EXPECT_EQ(b.heard, (std::vector<int>{1, 2}));
}

TEST(NoticeTest, ATwiceSubscribedHandlerIsRemovedOneAtATime) {
    Notice<int> notice;
    Listener a;
    notice.subscribe(&a, &Listener::hear);
    notice.subscribe(&a, &Listener::hear);
    notice.raise(1);
    EXPECT_EQ(a.heard.size(), 2u);
    // Removing an earlier subscription first, then subscribing, keeps exactly one.
    notice.unsubscribe(&a, &Listener::hear);
    notice.unsubscribe(&a, &Listener::hear);
    notice.unsubscribe(&a, &Listener::hear); // nothing left: harmless
    notice.subscribe(&a, &Listener::hear);
    notice.raise(2);
    EXPECT_EQ(a.heard, (std::vector<int>{1, 1, 2}));
}

TEST(NoticeTest, ChangesDuringDeliveryAreSafe) {
    Notice<int> notice;
    Listener leaver, inviter, guest, later;
    leaver.notice = inviter.notice = &notice;
    inviter.invited = &guest;
    notice.subscribe(&leaver, &Listener::hearAndLeave);
    notice.subscribe(&inviter, &Listener::hearAndInvite);
    notice.subscribe(&later, &Listener::hear);
    notice.raise(1);
    EXPECT_EQ(leaver.heard, std::vector<int>{1});
    EXPECT_TRUE(guest.heard.empty()) << "a subscriber added during delivery hears the next one";
    EXPECT_EQ(later.heard, std::vector<int>{1});

    // Removed before the next raise so that the guest keeps one subscription. After it, "later"
    // and the guest are left, which makes the count 2.
    notice.unsubscribeAll(&inviter);
    notice.raise(2);
    EXPECT_EQ(leaver.heard, std::vector<int>{1});
    EXPECT_EQ(guest.heard, std::vector<int>{2});
    EXPECT_EQ(notice.subscriberCount(), 2u);
    notice.clear();
    EXPECT_EQ(notice.subscriberCount(), 0u);
}

TEST(NoticeTest, ARemovedSubscriberIsNotCalledLaterInTheSameDelivery) {
    Notice<> notice;
    int calls = 0;
    int owner2 = 0;
    // The owner is only an address to remove by, so an int will do. This handler runs first and
    // drops the second one before its turn; the count stays 0 only if delivery notices that.
    notice.subscribe(&calls, [&] { notice.unsubscribeAll(&owner2); });
    notice.subscribe(&owner2, [&] { ++calls; });
    notice.raise();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace eng

/*
 * Any one of a named sound server, a server socket or a card in the ALSA list makes a sound device
 * count as present.
 */
#include "platform/desktop/sound_devices.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(SoundDevices, ASoundServerOrAnAlsaCardIsEnough)
{
    // This text is not empty, so whether the list has any text cannot decide the answer.
    const QByteArray noCards = "--- no soundcards ---\n";
    const QByteArray oneCard = " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n";
    const struct {
        bool named, socket;
        QByteArray cards;
        bool present;
    } cases[] = {
        {false, false, noCards, false}, {false, false, {}, false},    {false, false, oneCard, true},
        {true, false, noCards, true},   {false, true, noCards, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundDevices::anyPresent(c.named, c.socket, c.cards), c.present)
            << c.named << c.socket << c.cards.constData();
}

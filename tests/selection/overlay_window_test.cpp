#include "selection/overlay_window.h"

#include "platform/fake/fake_window_service.h"
#include "selection/detector.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// The pointer entering the overlay tells it where the pointer is: a Wayland client learns
// that only over its own surfaces, so what the overlay read as it appeared may be stale.
TEST(OverlayWindow, EnteringPointerPlacesThePickUnderIt)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect g = screen->geometry();
    const WindowInfo left{7, Rect(g.x(), g.y(), g.width() / 2, g.height()), 42, QStringLiteral("Files")};
    const WindowInfo right{8, Rect(g.x() + g.width() / 2, g.y(), g.width() / 2, g.height()), 43,
                           QStringLiteral("Notes")};
    FakeWindowService windows;
    Detector detector{windows, nullptr, 1};
    OverlayModel::Inputs in;
    in.bounds = Rect(g.x(), g.y(), g.width(), g.height());
    in.windows = {left, right};
    auto model = std::make_unique<OverlayModel>(detector, in);
    model->log = [](const QString&) {};
    QImage frozen(g.size() * screen->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    frozen.fill(Qt::gray);
    OverlayWindow overlay(std::move(model), frozen, screen);
    int activations = 0;
    overlay.model().onActivate = [&] { ++activations; };
    overlay.model().placedInWindow({g.x() + 10.0, g.y() + 10.0}); // where it last left us

    const QPointF local(g.width() * 3 / 4, g.height() / 2);
    QEnterEvent enter(local, local, QPointF(g.topLeft()) + local);
    QCoreApplication::sendEvent(&overlay, &enter);

    EXPECT_EQ(overlay.model().mouse().x, g.x() + local.x());
    EXPECT_EQ(overlay.model().mouse().y, g.y() + local.y());
    ASSERT_LT(overlay.model().level(), int(overlay.model().candidates().size()));
    EXPECT_EQ(overlay.model().candidates()[overlay.model().level()].rect, right.rect);
    EXPECT_TRUE(overlay.model().isActive());
    EXPECT_EQ(activations, 1);
}

} // namespace

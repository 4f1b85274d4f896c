// x_window_events: watches the X server's own events for the top-level windows of any client
// and prints, with the wall-clock time in microseconds (as bash's EPOCHREALTIME gives it):
//   ready TIME                    once it watches
//   map TIME WINDOW WxH TITLE     when the server maps a top-level window (its size when made)
//   paint TIME WINDOW WxH TITLE   when the server first draws into it (a DAMAGE event)
// bench/start_up_bench.sh times the start-up by these lines, not by the program's own word.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

enum { kMaxWindows = 256 };

namespace {

struct Watched {
    xcb_window_t window;
    char title[256];
    int mapped;
    int painted;
    int width;
    int height;
};
Watched windows[kMaxWindows];
int windowCount = 0;

long long now() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<long long>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

void titleOf(xcb_connection_t* c, xcb_window_t window, char* title, size_t size) {
    xcb_intern_atom_reply_t* netName =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_NET_WM_NAME"), nullptr);
    std::snprintf(title, size, "?");
    const xcb_atom_t wmName = XCB_ATOM_WM_NAME;
    const xcb_atom_t names[2] = {netName ? netName->atom : wmName, wmName};
    for (int i = 0; i < 2; ++i) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, names[i], XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (reply && xcb_get_property_value_length(reply) > 0) {
            const int length = xcb_get_property_value_length(reply);
            std::snprintf(title, size, "%.*s", length,
                          static_cast<const char*>(xcb_get_property_value(reply)));
            std::free(reply);
            break;
        }
        std::free(reply);
    }
    std::free(netName);
}

} // namespace

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x_window_events: cannot connect to the display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "x_window_events: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("ready %lld\n", now());

    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c)) != nullptr) {
        const long long at = now();
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation, so no drawing after the map comes before the watch.
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            // Each new client gets the same window numbers as the one before: a number seen
            // before is a new window now, in the slot of the old one.
            int slot = 0;
            while (slot < windowCount && windows[slot].window != created->window)
                ++slot;
            if (created->parent == screen->root && slot < kMaxWindows) {
                windows[slot].window = created->window;
                windows[slot].width = created->width;
                windows[slot].height = created->height;
                windows[slot].mapped = 0;
                windows[slot].painted = 0;
                xcb_damage_create(c, xcb_generate_id(c), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
                if (slot == windowCount)
                    ++windowCount;
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            for (int i = 0; i < windowCount; ++i)
                if (windows[i].window == map->window && !windows[i].mapped) {
                    windows[i].mapped = 1;
                    titleOf(c, map->window, windows[i].title, sizeof windows[i].title);
                    std::printf("map %lld %u %dx%d %s\n", at, map->window, windows[i].width,
                                windows[i].height, windows[i].title);
                }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            for (int i = 0; i < windowCount; ++i)
                if (windows[i].window == notify->drawable && windows[i].mapped &&
                    !windows[i].painted) {
                    windows[i].painted = 1;
                    std::printf("paint %lld %u %dx%d %s\n", at, notify->drawable, windows[i].width,
                                windows[i].height, windows[i].title);
                }
        }
        std::free(event);
    }
    return 0;
}

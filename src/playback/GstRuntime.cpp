/*
 * Sets up GStreamer once per process and keeps the HTTP source's own reason for a failed request
 * where callers can read it back. ensureInitialized installs a log hook that watches souphttpsrc
 * debug lines, and networkError returns the text the hook stored on the element that logged it.
 */
#include "playback/GstRuntime.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <QtGlobal>

#include <cstring>
#include <mutex>

namespace {

constexpr const char *networkErrorKey = "nabrio-network-error";
constexpr const char *sendFailedPrefix = "Sending message failed: ";

// souphttpsrc says why a request failed only in its debug log.
void keepNetworkError(GstDebugCategory *category, GstDebugLevel level, const gchar *, const gchar *, gint, GObject *object,
                      GstDebugMessage *message, gpointer)
{
    if (level != GST_LEVEL_DEBUG || !object || std::strcmp(gst_debug_category_get_name(category), "souphttpsrc") != 0)
        return;
    const gchar *text = gst_debug_message_get(message);
    if (!text || !g_str_has_prefix(text, sendFailedPrefix))
        return;
    // The text after the prefix is stored on the logging object and freed with g_free when it is
    // replaced or the object goes away, so a later failure overwrites an earlier one.
    g_object_set_data_full(object, networkErrorKey, g_strdup(text + std::strlen(sendFailedPrefix)), g_free);
}

} // namespace

namespace GstRuntime {

void ensureInitialized()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gst_is_initialized())
            gst_init(nullptr, nullptr);
        gst_pb_utils_init();
        // Without GST_DEBUG the default logger would print the source's debug lines that the
        // hook needs to see.
        if (qEnvironmentVariableIsEmpty("GST_DEBUG"))
            gst_debug_remove_log_function(gst_debug_log_default);
        gst_debug_add_log_function(keepNetworkError, nullptr, nullptr);
        // The hook is only called for lines at or under the category's threshold, so this raise is
        // what lets it see souphttpsrc's debug lines.
        gst_debug_set_threshold_for_name("souphttpsrc", GST_LEVEL_DEBUG);
    });
}

QString networkError(GstObject *element)
{
    if (!element)
        return {};
    const auto *text = static_cast<const gchar *>(g_object_get_data(G_OBJECT(element), networkErrorKey));
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace GstRuntime

/*
 * Checks how bytes from sway's socket become messages and how their JSON payloads are judged,
 * without a running compositor. The framing tests build streams from encoded messages, cut them
 * into pieces and compare what the decoder yields, what it still holds and whether it calls the
 * stream corrupt. The reply tests pass payloads straight to the parsing functions, with malformed
 * JSON and wrong types among them, and expect a plain refusal or no value in return.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "sway/SwayIpcDecoder.hpp"
#include "sway/SwayIpcMessage.hpp"
#include "sway/SwayIpcReplies.hpp"

namespace waypointer::testing {

using namespace linux_platform;

namespace {

// The header of a message whose payload is `length` bytes long.
std::string header(std::uint32_t length, std::uint32_t type) {
    // Encodes an empty message and overwrites the length that follows the magic, so the header can
    // promise bytes that are not there. The length is copied in the machine's own byte order, as
    // the i3 protocol uses it.
    std::string bytes = SwayIpcMessage{type, ""}.encoded();
    std::memcpy(bytes.data() + SwayIpcDecoder::magic.size(), &length, sizeof length);
    return bytes;
}

struct DecodedStream {
    std::vector<SwayIpcMessage> messages;
    std::optional<std::string> corruption;
    // Bytes the decoder still holds after the last whole message.
    std::size_t pending = 0;
};

// Hands the stream to a decoder in pieces of `pieceSize` bytes, taking messages after each.
DecodedStream decode(const std::string& stream, std::size_t pieceSize) {
    SwayIpcDecoder decoder;
    DecodedStream decoded;
    for (std::size_t offset = 0; offset < stream.size(); offset += pieceSize) {
        decoder.append(std::string_view(stream).substr(offset, pieceSize));
        // One piece can complete several messages, so the decoder is drained before the next piece
        // is added.
        while (auto message = decoder.next()) {
            decoded.messages.push_back(*message);
        }
    }
    // Read after the whole stream has gone in, so this is the final state and not that of the
    // piece where the trouble began.
    decoded.corruption = decoder.corruption();
    decoded.pending = decoder.pending();
    return decoded;
}

struct StreamCase {
    const char* name;
    std::string stream;
    // For a corrupt stream, these are the messages that were complete before the damage.
    std::vector<SwayIpcMessage> messages;
    bool corrupt;
};

}  // namespace

TEST(SwayIpcFraming, CutsAStreamIntoMessagesHoweverItArrives) {
    const SwayIpcMessage reply{SwayIpcMessage::runCommand, R"([{"success":true}])"};
    const SwayIpcMessage event{SwayIpcMessage::bindingEvent, R"({"change":"run"})"};
    // With no payload, the message is complete as soon as its header is.
    const SwayIpcMessage empty{SwayIpcMessage::subscribe, ""};
    // The two cut streams are merely unfinished: the decoder waits for more. Wrong magic ends the
    // stream for good, so the valid reply after it is not returned. A length of 0x7fffffff is
    // refused at once, since waiting for it would mean buffering about 2 GiB.
    const std::vector<StreamCase> cases = {
        {"one message", reply.encoded(), {reply}, false},
        {"back to back",
         reply.encoded() + empty.encoded() + event.encoded(),
         {reply, empty, event},
         false},
        {"header cut short", reply.encoded() + header(10, 0).substr(0, 9), {reply}, false},
        {"payload cut short", event.encoded() + header(10, 0) + "12345", {event}, false},
        {"wrong magic",
         reply.encoded() + "i3-ipX" + header(0, 0).substr(6) + reply.encoded(),
         {reply},
         true},
        {"garbage before the magic", " " + reply.encoded(), {}, true},
        {"a length no reply reaches", header(0x7fffffff, 0) + "{}", {}, true},
    };
    for (const StreamCase& streamCase : cases) {
        // Single bytes split each field. Seven bytes end the first piece one byte past the
        // six-byte magic, inside the length. 4096 takes each of these streams in one piece.
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(streamCase.name) + ", pieces of " + std::to_string(pieceSize));
            const DecodedStream decoded = decode(streamCase.stream, pieceSize);
            EXPECT_EQ(decoded.messages, streamCase.messages);
            EXPECT_EQ(decoded.corruption.has_value(), streamCase.corrupt);
            // What is pending is compared for intact streams only; the next test covers a corrupt
            // one.
            if (!streamCase.corrupt) {
                std::size_t whole = 0;
                for (const auto& message : streamCase.messages) {
                    whole += message.encoded().size();
                }
                // With the payload cut short, 14 header bytes and 5 of the 10 promised remain, so
                // 19 are pending.
                EXPECT_EQ(decoded.pending, streamCase.stream.size() - whole)
                    << "an incomplete message must wait for its rest";
            }
        }
    }
}

TEST(SwayIpcFraming, ACorruptStreamStaysCorruptWhateverFollows) {
    SwayIpcDecoder decoder;
    // Eight bytes are enough to compare with the six-byte magic, so the decoder need not wait for
    // more before it gives up.
    decoder.append("nonsense");
    EXPECT_FALSE(decoder.next());
    ASSERT_TRUE(decoder.corruption());
    decoder.append(SwayIpcMessage{0, "[]"}.encoded());
    EXPECT_FALSE(decoder.next()) << "no message can be trusted after the stream broke";
    // Bytes that arrive after the corruption are dropped, not stored, so a broken stream cannot
    // make the buffer grow.
    EXPECT_EQ(decoder.pending(), 0u);
}

// An empty list is a failure, not a success by default. The success flag must be a JSON true, so
// the string "true" does not count, and an error that is not a string is replaced by the general
// message. A reply of the wrong shape is quoted whole in the error.
TEST(SwayIpcReplies, ACommandSucceedsOnlyWhenEveryResultSaysSo) {
    struct Case {
        const char* payload;
        bool success;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"([{"success":true}])", true, ""},
        {R"([{"success":true},{"success":true}])", true, ""},
        {R"([{"success":true},{"success":false,"parse_error":true,"error":"Unknown command 'x'"}])",
         false, "Unknown command 'x'"},
        {R"([{"success":false}])", false, "sway refused the command without saying why"},
        {R"([{"success":"true"}])", false, "sway refused the command without saying why"},
        {R"([{"success":false,"error":7}])", false, "sway refused the command without saying why"},
        {R"([])", false, "sway's reply is not a list of results: []"},
        {R"({"success":true})", false,
         R"(sway's reply is not a list of results: {"success":true})"},
        {R"([true])", false, "sway's reply is not a list of results: [true]"},
        {R"([{"success":tr)", false, R"(sway's reply is not a list of results: [{"success":tr)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const SwayCommandResult result = commandResultFrom(c.payload);
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(SwayIpcReplies, ReadsTheSubscriptionAnswer) {
    EXPECT_TRUE(subscriptionAccepted(R"({"success": true})"));
    // The answer is a single object here, not a list as for commands. A missing flag, another
    // type, empty text and cut-off JSON all count as a refusal.
    for (const char* refused : {R"({"success": false})", R"({})", R"([true])", "", "{"}) {
        EXPECT_FALSE(subscriptionAccepted(refused)) << refused;
    }
}

// A command is returned only for a change of "run" whose binding is an object with a string
// command. The other rows each break one of these conditions and must give no value instead of an
// exception.
TEST(SwayIpcReplies, TakesTheCommandOfABindingThatRan) {
    struct Case {
        const char* payload;
        std::optional<std::string> command;
    };
    // The first payload has the shape of a hot key's event: nop does nothing in sway, but its text
    // comes back in the event and so can carry an id and a state.
    const std::vector<Case> cases = {
        {R"({"change":"run","binding":{"command":"nop waypointer-1-hotkey-2-3-pressed",
             "event_state_mask":["Mod1"],"input_code":0,"symbol":"space",
             "input_type":"keyboard"}})",
         "nop waypointer-1-hotkey-2-3-pressed"},
        {R"({"change":"other","binding":{"command":"nop x"}})", std::nullopt},
        {R"({"binding":{"command":"nop x"}})", std::nullopt},
        {R"({"change":"run"})", std::nullopt},
        {R"({"change":"run","binding":"nop x"})", std::nullopt},
        {R"({"change":"run","binding":{"command":null}})", std::nullopt},
        {R"({"change":1,"binding":{"command":"nop x"}})", std::nullopt},
        {R"(["run"])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(ranBindingCommand(c.payload), c.command);
    }
}

}  // namespace waypointer::testing

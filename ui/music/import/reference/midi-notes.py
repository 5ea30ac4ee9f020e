"""Prints a MIDI file's notes as mido reads them: JSON lines of channel, key, onset and length
in seconds (length null for a note never released), through the file's own tempo map."""
import json
import sys

import mido

def main(path):
    seconds = 0.0
    open_notes = {}
    notes = []
    for message in mido.MidiFile(path):
        seconds += message.time
        if message.type == 'note_on' and message.velocity > 0:
            open_notes.setdefault((message.channel, message.note), []).append(seconds)
        elif message.type in ('note_off', 'note_on'):
            started = open_notes.get((message.channel, message.note))
            if started:
                start = started.pop(0)
                notes.append({'channel': message.channel, 'key': message.note, 'onset': start, 'length': seconds - start})
    for (channel, key), starts in open_notes.items():
        for start in starts:
            notes.append({'channel': channel, 'key': key, 'onset': start, 'length': None})
    notes.sort(key=lambda note: (note['onset'], note['key']))
    print(json.dumps(notes))

if __name__ == '__main__':
    main(sys.argv[1])

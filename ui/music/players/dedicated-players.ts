// The machine-specific players join the Music Workshop's export here: importing this module
// registers their generators, and `exportChoiceNote` is what the export dialog says of each choice.
import { registerSongPlayer, type SongExportChoice } from '../song/song-export';
import { amigaSquarePlayerText } from './amiga-square-player';
import { atari7800PlayerText } from './atari7800-player';
import { cocoChoiceNote, cocoPlayerText } from './coco-player';
import { samplePlayerText } from './sample-player';

registerSongPlayer('atari7800', atari7800PlayerText);
registerSongPlayer('amiga-square', amigaSquarePlayerText);
registerSongPlayer('coco', cocoPlayerText);
registerSongPlayer('amiga-sample', (song, target) => samplePlayerText(song, target || 'amiga'));

const CHOICE_NOTES: Record<Exclude<SongExportChoice, 'coco'>, string> = {
  portable: 'PLAY_NOTE_SHAPE per lane. On a CoCo this blocks and blips.',
  atari7800: 'Two TIA voices, in tune: PLAY_NOTE for pitched notes and TIA.SOUND for noise. Lane 0/2 play voice 0 and lane 1/3 play voice 1.',
  amiga: 'Four Paula voices, one lane each: PAULA.SOUND with PAULA.NOTE_PERIOD, held until the lane\'s next note, with a 0-64 master volume.',
};

/** The dialog's note for a choice; the CoCo's depends on the compiler's version text. */
export function exportChoiceNote(choice: SongExportChoice, compilerVersion: string): string {
  return choice === 'coco' ? cocoChoiceNote(compilerVersion) : CHOICE_NOTES[choice];
}

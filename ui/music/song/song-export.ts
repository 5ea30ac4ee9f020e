// The Music Workshop's "Export player include": which players the build target may take,
// which one a choice writes (the Amiga's depends on whether the song needs samples), the
// include's name, and the text. The dedicated players join through `registerSongPlayer`.
import { targetFamily } from '../../assets/frame/workshops';
import { isFlatEnvelope } from './envelope';
import { portablePlayerText } from './portable-player';
import { sampleBankBytes, sampleBankName } from './paula';
import type { Song } from './song-model';

export type SongExportChoice = 'portable' | 'atari7800' | 'amiga' | 'coco';
export type SongPlayerKind = 'portable' | 'atari7800' | 'amiga-square' | 'amiga-sample' | 'coco';

export const EXPORT_CHOICE_LABELS: Record<SongExportChoice, string> = {
  portable: 'Any target · portable player',
  atari7800: 'Atari 7800 · two-voice TIA player',
  amiga: 'Amiga · four-voice Paula player',
  coco: 'CoCo · single-voice player',
};

export const INCLUDE_NAME_REFUSAL = 'Enter a valid include name without folder traversal.';
export const EXPORT_REFUSED = 'The player could not be exported.';

/** Song, build target family and the compiler's version text (empty when unknown) in, include text out. */
export type PlayerText = (song: Song, target: string, compilerVersion: string) => string;

const players: Partial<Record<SongPlayerKind, PlayerText>> = {
  portable: (song, target) => portablePlayerText(song, target || 'c64'),
};

/** Adds a dedicated player's generator. */
export function registerSongPlayer(kind: SongPlayerKind, text: PlayerText): void {
  players[kind] = text;
}

/** The dedicated choice of a family, if it has one. */
function dedicatedChoice(family: string): SongExportChoice | null {
  return family === 'atari7800' || family === 'amiga' || family === 'coco' ? family : null;
}

/** Whether the song needs the Amiga sample player: a sample, or an envelope that is not flat. */
export function needsSamplePlayer(song: Song): boolean {
  return (song.amigaSamples?.length ?? 0) > 0 || song.instruments.some((instrument) => !isFlatEnvelope(instrument.envelope));
}

/** The generator a choice writes with. */
export function playerKind(song: Song, choice: SongExportChoice): SongPlayerKind {
  if (choice === 'amiga') return needsSamplePlayer(song) ? 'amiga-sample' : 'amiga-square';
  return choice;
}

/** The choices offered on a build target: always the portable player, and the target's own. */
export function exportChoices(buildTarget: string): SongExportChoice[] {
  const own = dedicatedChoice(targetFamily(buildTarget));
  return own ? ['portable', own] : ['portable'];
}

/** The default choice: the Atari 7800 or Amiga player on those machines, else portable (never the CoCo's). */
export function defaultExportChoice(buildTarget: string): SongExportChoice {
  const own = dedicatedChoice(targetFamily(buildTarget));
  return own === 'atari7800' || own === 'amiga' ? own : 'portable';
}

/** Whether this build holds the generator a choice needs for this song. */
export function choiceAvailable(song: Song, choice: SongExportChoice): boolean {
  return players[playerKind(song, choice)] !== undefined;
}

/** The song's slug + "-player.cbi". */
export function defaultPlayerName(song: Pick<Song, 'name'>): string {
  const slug = song.name.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
  return `${slug || 'music'}-player.cbi`;
}

export interface SongExport {
  name: string;
  text: string;
  /** The sample bank file, when the song has Amiga samples. */
  bank?: { name: string; bytes: Uint8Array };
}

/** The include (and bank) for a choice; throws when this build has no such player. */
export function songExport(song: Song, choice: SongExportChoice, name: string, buildTarget: string, compilerVersion = ''): SongExport {
  const text = players[playerKind(song, choice)];
  if (!text) throw new Error(EXPORT_REFUSED);
  const result: SongExport = { name, text: text(song, targetFamily(buildTarget), compilerVersion) };
  if ((song.amigaSamples?.length ?? 0) > 0) {
    // Built on first read: the Generated target view asks for the text alone on every edit.
    let bytes: Uint8Array | undefined;
    result.bank = {
      name: sampleBankName(song),
      get bytes() {
        return (bytes ??= sampleBankBytes(song));
      },
    };
  }
  return result;
}

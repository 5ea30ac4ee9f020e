// The song as the host reads, creates and writes it.
import type { AssetFormat } from '../../assets/frame/workshop-contract';
import { readSong, writeSong } from './song-format';
import { createDefaultSong, type Song } from './song-model';

export const songHostFormat: AssetFormat<Song> = {
  parse: (text) => {
    try {
      return readSong(text);
    } catch (error) {
      // Text that is not JSON gets the format's own sentence, not the JSON reader's.
      throw error instanceof SyntaxError ? new Error('Invalid Music Workshop project file.') : error;
    }
  },
  serialise: (song) => writeSong(song),
  fresh: () => createDefaultSong(),
};

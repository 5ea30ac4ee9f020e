// Importing this module lets the Music Workshop's export write the Amiga sample player for a
// song that has samples or a shaped envelope (the export picks it; see `playerKind`).
import { registerSongPlayer } from '../song/song-export';
import { samplePlayerText } from './sample-player';

registerSongPlayer('amiga-sample', (song, target) => samplePlayerText(song, target || 'amiga'));

// Decisions of the disk-change poll for open documents. Pure: the poller service feeds it
// the documents, the disk answers and the write bookkeeping.
import type { Document } from './document-model';

export interface PollRequest {
  id: string;
  path: string;
  // The document's write epoch when the read started: a save that began or ended since
  // then makes the answer stale, because it may show the file before our own write.
  writeEpoch: number;
}

// Our own writes, keyed by path (a save may give a document a new id).
export interface WriteState {
  epochOf(path: string): number;
  isWriting(path: string): boolean;
}

// Documents to read this round: those with a path whose own write is not in flight.
export function pollRequests(documents: readonly Document[], writes: WriteState): PollRequest[] {
  const requests: PollRequest[] = [];
  for (const document of documents) {
    if (!document.path || writes.isWriting(document.path)) continue;
    requests.push({ id: document.id, path: document.path, writeEpoch: writes.epochOf(document.path) });
  }
  return requests;
}

// The document after a successful read, or the same object when nothing changes.
export function applyDiskText(document: Document, diskText: string): Document {
  if (diskText === document.savedContent) {
    // The file went back to what we hold: the pending banner no longer has a reason.
    return document.externalContent === undefined ? document : { ...document, externalContent: undefined };
  }
  if (diskText === document.externalContent || diskText === document.ignoredExternalContent) return document;
  return { ...document, externalContent: diskText };
}

// Re-finds the document by id and its path, so an answer for a closed, renamed or freshly
// saved document is dropped. Returns the new list, or null when nothing changed.
export function applyPollAnswer(
  documents: readonly Document[],
  request: PollRequest,
  diskText: string,
  writes: WriteState,
): Document[] | null {
  if (writes.isWriting(request.path) || writes.epochOf(request.path) !== request.writeEpoch) return null;
  const index = documents.findIndex((document) => document.id === request.id);
  if (index < 0 || documents[index].path !== request.path) return null;
  const next = applyDiskText(documents[index], diskText);
  if (next === documents[index]) return null;
  const list = documents.slice();
  list[index] = next;
  return list;
}

// A single failed read is usually a file caught mid-write; two in a row mean it is gone
// or unreadable, which the user hears about once until it reads again.
export class ReadFailureTracker {
  private streaks = new Map<string, number>();

  // True when this failure should be reported.
  failed(id: string): boolean {
    const streak = (this.streaks.get(id) ?? 0) + 1;
    this.streaks.set(id, streak);
    return streak === 2;
  }

  succeeded(id: string): void {
    this.streaks.delete(id);
  }

  forget(keep: ReadonlySet<string>): void {
    for (const id of this.streaks.keys()) if (!keep.has(id)) this.streaks.delete(id);
  }
}

export function readFailureMessage(name: string, reason: string): string {
  return `Could not read ${name} from disk: ${reason}. Its text stays open in the editor; Save writes it back.`;
}

// Bookkeeping of our own writes for the poll: a counter per path while the write runs and an
// epoch that moves at its start and end.
export class WriteTracker implements WriteState {
  private writing = new Map<string, number>();
  private epochs = new Map<string, number>();

  constructor(private readonly key: (path: string) => string) {}

  begin(path: string): void {
    const key = this.key(path);
    this.writing.set(key, (this.writing.get(key) ?? 0) + 1);
    this.epochs.set(key, (this.epochs.get(key) ?? 0) + 1);
  }

  end(path: string): void {
    const key = this.key(path);
    const count = (this.writing.get(key) ?? 1) - 1;
    if (count <= 0) this.writing.delete(key);
    else this.writing.set(key, count);
    this.epochs.set(key, (this.epochs.get(key) ?? 0) + 1);
  }

  isWriting(path: string): boolean {
    return this.writing.has(this.key(path));
  }

  epochOf(path: string): number {
    return this.epochs.get(this.key(path)) ?? 0;
  }
}

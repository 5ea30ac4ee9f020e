// One undo and redo history per workshop. The workshop binds it to its state (how to take
// a snapshot and how to put one back) and records the snapshot before every undoable
// change; undo and redo then swap snapshots through the same binding, so the workshop's
// one change entry point (and with it auto-save) sees a restore like any edit. The host
// may hand a workshop its history as the optional `editHistory` property; ⌘Z and ⌘⇧Z go
// to the history of the visible workshop.

export interface EditHistoryBinding<T> {
  capture(): T;
  restore(snapshot: T): void;
}

type Listener = () => void;

export class EditHistory {
  private past: unknown[] = [];
  private future: unknown[] = [];
  private binding: EditHistoryBinding<unknown> | null = null;
  private readonly listeners = new Set<Listener>();

  /** limit: the most steps kept; the oldest go first. */
  constructor(private readonly limit = Number.POSITIVE_INFINITY) {}

  get canUndo(): boolean {
    return this.past.length > 0;
  }

  get canRedo(): boolean {
    return this.future.length > 0;
  }

  /** Connects the workshop's state. Returns the call that disconnects it again. */
  bind<T>(binding: EditHistoryBinding<T>): () => void {
    this.binding = binding as EditHistoryBinding<unknown>;
    return () => {
      if (this.binding === binding) this.binding = null;
    };
  }

  /** Records the state before an undoable change. A new change drops the redo steps. */
  record<T>(before: T): void {
    this.past.push(before);
    if (this.past.length > this.limit) this.past.splice(0, this.past.length - this.limit);
    this.future = [];
    this.notify();
  }

  undo(): boolean {
    return this.swap(this.past, this.future);
  }

  redo(): boolean {
    return this.swap(this.future, this.past);
  }

  /** Forgets every step, as a load of another asset does. */
  clear(): void {
    if (this.past.length === 0 && this.future.length === 0) return;
    this.past = [];
    this.future = [];
    this.notify();
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private swap(from: unknown[], to: unknown[]): boolean {
    if (this.binding === null || from.length === 0) return false;
    const snapshot = from.pop();
    to.push(this.binding.capture());
    this.binding.restore(snapshot);
    this.notify();
    return true;
  }

  private notify(): void {
    for (const listener of this.listeners) listener();
  }
}

// The history of the workshop on screen, which the window's undo and redo keys act on.
let visibleHistory: EditHistory | null = null;

/** Makes history the one ⌘Z and ⌘⇧Z act on; returns the call that withdraws it. */
export function showEditHistory(history: EditHistory): () => void {
  visibleHistory = history;
  return () => {
    if (visibleHistory === history) visibleHistory = null;
  };
}

/** The visible workshop's history, or null while the code editor shows. */
export function visibleEditHistory(): EditHistory | null {
  return visibleHistory;
}

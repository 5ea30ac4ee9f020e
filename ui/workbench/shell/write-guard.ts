// Counts the workbench's own writes in flight, so pollers can tell our writes from
// changes made outside the studio. Subscribers hear when the count returns to zero.
let inFlight = 0;
const settledListeners = new Set<() => void>();

export async function guardedWrite<T>(run: () => Promise<T>): Promise<T> {
  inFlight += 1;
  try {
    return await run();
  } finally {
    inFlight -= 1;
    if (inFlight === 0) {
      for (const listener of [...settledListeners]) {
        try {
          listener();
        } catch (error) {
          console.error('Write guard listener:', error);
        }
      }
    }
  }
}

export function writesInFlight(): number {
  return inFlight;
}

export function onWritesSettled(listener: () => void): () => void {
  settledListeners.add(listener);
  return () => {
    settledListeners.delete(listener);
  };
}
